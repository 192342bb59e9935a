// One listing as the input file gives it, checked against what a database
// of the chosen format can store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/database/file_format.h"

namespace vx::mkdb {

// The builder's own columns: what every input row is brought to before
// it is checked (see RowNormaliser), and the header vorlaxen-gen writes.
inline constexpr const char* kColumns[] = {
    "name", "house_number", "street", "street_type", "suffix",        "city",          "state",
    "zip",  "area_code",    "phone",  "kind",        "employee_code", "pub_year_code", "sic_codes",
};
inline constexpr std::size_t kColumnCount = std::size(kColumns);

struct InputListing {
    std::string name;
    std::uint32_t houseNumber = 0;
    std::string street;      // format 1: street and street type joined
    std::string streetType;  // formats 2 and 3 only
    std::string suffix;
    std::string city;
    std::string state;
    std::string zip;  // format 3: the 6-character postal code
    std::string areaCode;
    std::uint32_t phone = 0;  // the 7-digit number
    bool business = false;
    char employeeCode = '0';
    char pubYearCode = 0;  // formats 2 and 3; 0 for none
    std::string sicCodes;
};

// Upper-cases and checks one row of the builder's own columns. Returns an empty text and fills listing
// when the row is good, else the reason it is rejected.
std::string parseListing(std::vector<std::string>& fields, DatabaseFormat format, InputListing& listing);

}  // namespace vx::mkdb
