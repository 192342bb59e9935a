// The "Delimited ASCII" export layout: one line of twelve quoted fields.
#pragma once

#include <cstddef>

#include "base/memory.h"
#include "search/listing_record.h"

namespace vx {

// name, house number (empty when 0), street, suffix, city, state, zip,
// phone digits, listing code, publication year (0 when unknown), employee
// size text and SIC codes, each in double quotes, separated by commas, the
// line ended by CR LF. Values are written as they are: a quote inside one
// is not escaped.
BudgetString formatDelimitedAscii(const ListingRecord& record);
// The same line added to the end of a text, for writers that gather many.
void appendDelimitedAscii(const ListingRecord& record, BudgetString& line);

// The most bytes a line takes: the record's texts are fewer than its 175
// bytes, the two numbers at most ten digits each; twelve pairs of quotes,
// eleven commas, CR LF.
inline constexpr std::size_t kDelimitedAsciiMaxBytes = sizeof(ListingRecord) + 2 * 10 + 12 * 2 + 11 + 2;
// The same line written at out, which has room for kDelimitedAsciiMaxBytes;
// gives where it ends. Takes nothing from the memory budget, so any thread
// may write lines.
char* writeDelimitedAscii(const ListingRecord& record, char* out);

}  // namespace vx
