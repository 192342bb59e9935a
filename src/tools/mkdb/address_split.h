// An address written as one text ("12 MAIN ST APT 4") cut into the parts a
// listing stores, and a street name's trailing street type cut off. The
// texts are already in stored letters (upper case, see foldField).
#pragma once

#include <string>
#include <string_view>

namespace vx::mkdb {

struct AddressParts {
    std::string houseNumber;  // the leading digits, or empty
    std::string street;
    std::string streetType;  // the standard abbreviation, or empty
    std::string suffix;      // the unit (APT 4, STE 100, #2), or empty
};

// Leading digits give the house number; a unit designator (APT, STE,
// SUITE, UNIT, FL, RM, LOT, BLDG, DEPT or '#') with what follows, or BSMT or
// REAR at the end, gives the suffix, its designator abbreviated; the last
// word left, when it is a street type and not the street's only word,
// gives the street type; the rest is the street.
AddressParts splitAddress(std::string_view address);

struct StreetParts {
    std::string street;
    std::string streetType;  // empty when the street's last word is no street type
};

// The street's last word as its street type, in its standard abbreviation,
// when it is one and not the only word. With onlyAbbreviations, only a word
// that is already the standard abbreviation is split off, so that the
// street and its type joined again give the text as it was.
StreetParts splitStreetType(std::string_view street, bool onlyAbbreviations);

}  // namespace vx::mkdb
