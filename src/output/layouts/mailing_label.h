// "Mailing Label" and "Business Card": the name, the street line and the
// place line, each ended by CR LF; the card adds the telephone number.
#pragma once

#include <string>

#include "search/listing_record.h"

namespace vx {

std::string formatMailingLabel(const ListingRecord& record);
std::string formatBusinessCard(const ListingRecord& record);

}  // namespace vx
