// Small texts made from one listing that several layouts share: the
// telephone number with hyphens, the street with its suffix, the
// publication year and the employee-size class.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "search/listing_record.h"

namespace vx {

// A fixed text field of the record up to its NUL (or its whole width when
// the NUL is missing), so a damaged record never leads past its field.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// "AAA-EEE-LLLL" from the ten digits of the phone field.
std::string phoneText(const ListingRecord& record);

// The street, then one blank and the suffix when there is one.
std::string streetText(const ListingRecord& record);

// City, state and zip joined by the given separators: ", " and " " give
// "SPRINGFIELD, IL 62701".
std::string placeText(const ListingRecord& record, std::string_view afterCity, std::string_view afterState);

// 1988 to 1997 for the publication codes '8', '9', '0' ... '7'; nullopt
// when the code does not begin with a digit. Inline: an optional handed back
// from a call is a store and a wider load, which stall an export's line.
inline std::optional<unsigned> publicationYear(const ListingRecord& record) {
    const char code = record.pubYearCode[0];
    if (code < '0' || code > '9') return std::nullopt;
    // '8' and '9' are the last years of the eighties; '0' to '7' follow.
    const unsigned digit = static_cast<unsigned>(code - '0');
    return digit >= 8 ? 1980 + digit : 1990 + digit;
}

// The seven-character size class ("500-999", "1-5    ", "Unknown");
// empty for code '0' (no size) and for a code that is not a digit.
std::string_view employeeSizeText(const ListingRecord& record);

}  // namespace vx
