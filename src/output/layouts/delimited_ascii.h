// The "Delimited ASCII" export layout: one line of twelve quoted fields.
#pragma once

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

}  // namespace vx
