// The record view: the highlighted listing in full, in the panel window at
// the top right of the search screen. Rows 1 to 8 inside the panel's frame
// hold name, street, place, the SIC codes, the publication year and the
// employee size, with the telephone number at the right of row 8.
#pragma once

#include "search/listing_record.h"
#include "ui/surface.h"

namespace vx {

// Draws over what the panel shows (a notice, the previous listing): every
// cell of rows 1 to 8 between the frame's sides is written, so nothing of
// it stays behind. The frame itself is the caller's. Laid out for the
// search screen's panel of 40 columns; a narrower one cuts the texts.
void drawRecordView(Surface& panel, const ListingRecord& listing);

}  // namespace vx
