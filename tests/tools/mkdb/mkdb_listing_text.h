// A decoded listing as one comparable text, for the builder's tests: the
// fields a database gives back, in record order, separated by '|'.
#pragma once

#include <string>

#include "search/listing_record.h"

namespace vx::test {

inline std::string describeListing(const ListingRecord& r) {
    return std::string(r.name) + '|' + std::to_string(r.houseNumber()) + '|' + r.street + '|' + r.suffix + '|' +
           r.city + '|' + r.state + '|' + r.zip + '|' + r.phone + '|' + r.listingCode + '|' + r.employeeCode + '|' +
           r.pubYearCode + '|' + r.sicCodes;
}

}  // namespace vx::test
