// A listing for the tests that draw or write one, field by field as texts:
// a listing at a Springfield, IL address by default, which a test changes
// where its case needs; record() packs it as the search delivers it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "search/listing_record.h"

namespace vx::test {

struct TestListing {
    std::string name = "SMITH JOHN";
    std::uint32_t houseNumber = 123;
    std::string street = "MAIN ST";
    std::string suffix = "APT 4";
    std::string city = "SPRINGFIELD";
    std::string state = "IL";
    std::string zip = "62701";
    std::string phone = "2175551234";
    // The codes are empty, and the listing is no stored one, unless a test
    // gives them.
    std::string pubYearCode;
    std::string listingCode;
    std::string employeeCode;
    std::string sicCodes;
    std::optional<std::int32_t> recordNumber;

    ListingRecord record() const {
        ListingRecord r;
        r.clear();
        setField(r.name, name);
        r.setHouseNumber(houseNumber);
        setField(r.street, street);
        setField(r.suffix, suffix);
        setField(r.city, city);
        setField(r.state, state);
        setField(r.zip, zip);
        setField(r.phone, phone);
        setField(r.pubYearCode, pubYearCode);
        setField(r.listingCode, listingCode);
        setField(r.employeeCode, employeeCode);
        setField(r.sicCodes, sicCodes);
        if (recordNumber) {
            r.setRecordNumber(*recordNumber);
            r.valid = 1;
        }
        return r;
    }
};

}  // namespace vx::test
