// The address a user types on the search form ("123 MAIN ST,APT 4") split
// into the house number, street and suffix fields of a query.
#pragma once

#include <string_view>

#include "search/listing_record.h"

namespace vx {

// Sets houseNumber, street and suffix of the record from the text:
// a leading run of digits followed by a blank (or by the end) is the house
// number, the part after the first comma is the suffix (leading blanks
// skipped, at most 7 characters), the rest is the street (leading blanks
// skipped, at most 31 characters). The other fields are left alone.
void parseAddressText(std::string_view text, ListingRecord& record);

}  // namespace vx
