// One entry of the result list, drawn on a row of the list window. The
// window spans the 80 screen columns with its frame in columns 0 and 79:
// column 1 holds the tag marker, columns 2 to 65 the name and, by display
// mode, the address and place, columns 66 to 78 the telephone number. A
// wider window gives its extra columns to the name and address; the place
// and the telephone number stay at its right edge.
//
// These functions only draw: the caller says whether the listing is tagged
// and whether its line is the highlighted one, so they know nothing of the
// result list or the tagged entry set.
#pragma once

#include <cstdint>

#include "search/listing_record.h"
#include "ui/surface.h"

namespace vx {

// The list's display modes, stepped through by the user:
//   0  name, street with house number, city, state, zip
//   1  name, city, state, zip (no street)
//   2  name, street with house number (room for more), city, state
//   3  name and the full address, "123 MAIN ST,CITY,ST 12345"
//   4  name and the full address, "123 MAIN ST  CITY  ST  12345"
// A mode outside 0..4 (only an altered settings file gives one) shows the
// marker and the phone only, columns 2 to 65 blank.
inline constexpr int kDisplayModeCount = 5;

// The mode after this one: 0 follows 4, and any mode outside 0..4 steps
// into the range.
int nextDisplayMode(int mode);

namespace attr {
inline constexpr Attribute kListPlace = 0x02;  // address and place columns
inline constexpr Attribute kListPhone = 0x03;
}  // namespace attr

// Draws the listing on the given row of the list window. A highlighted
// line is drawn all in the highlight attribute, marker and phone included.
void drawListLine(Surface& list, std::int32_t row, const ListingRecord& listing, int displayMode, bool tagged,
                  bool highlighted);

}  // namespace vx
