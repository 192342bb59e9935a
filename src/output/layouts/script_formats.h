// Machine-readable forms of a listing for scripts: CSV (RFC 4180, with a
// header row) and JSON lines. Both carry the record's data fields, under
// the record's own field names, in record order:
// name, city, state, zip, phone, street, suffix, pubYearCode, listingCode,
// employeeCode, sicCodes, houseNumber, recordNumber.
#pragma once

#include <string>

#include "search/listing_record.h"

namespace vx {

// The header row, ended by CR LF.
std::string csvHeader();

// One row, ended by CR LF. A value is quoted when it holds a comma, a
// quote, CR or LF (quotes doubled inside); bytes are written as stored.
std::string formatCsvRecord(const ListingRecord& record);

// One JSON object on one line, ended by LF. Texts are strings (the
// listings' 8-bit characters, code page 437, written as UTF-8), the two
// numbers are numbers.
std::string formatJsonLine(const ListingRecord& record);

}  // namespace vx
