// "Fixed Length (142)": every field in its own columns of a 142-character
// record, without a line end, so records follow each other directly.
#pragma once

#include <string>

#include "search/listing_record.h"

namespace vx {

// Always 142 bytes.
std::string formatFixedLength(const ListingRecord& record);

}  // namespace vx
