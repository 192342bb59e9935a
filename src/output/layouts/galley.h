// "Galley": one 79-column line per listing, name and address on the left,
// the telephone number in the last twelve columns, ended by CR LF.
#pragma once

#include <string>

#include "search/listing_record.h"

namespace vx {

// Always 81 bytes: 79 characters, CR, LF.
std::string formatGalley(const ListingRecord& record);

}  // namespace vx
