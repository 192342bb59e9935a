// The address of a listing as the search form's Address row takes it:
// "123 MAIN ST,APT 4". Reading it back with parseAddressText gives the
// same house number, street and suffix.
#pragma once

#include <string>

#include "search/listing_record.h"

namespace vx {

std::string formatAddressText(const ListingRecord& record);

}  // namespace vx
