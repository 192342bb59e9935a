#include "output/layouts/delimited_ascii.h"

#include <cstring>
#include <string>
#include <string_view>

#include "output/layouts/listing_codes.h"

namespace vx {

namespace {

// A fixed field's text up to its NUL (or the field's end).
template <std::size_t N>
std::string_view text(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

void appendQuoted(BudgetString& line, std::string_view value, bool last = false) {
    line += '"';
    line += value;
    line += last ? "\"" : "\",";
}

}  // namespace

BudgetString formatDelimitedAscii(const ListingRecord& record) {
    BudgetString line;
    line.reserve(192);
    const std::string house = record.houseNumber() != 0 ? std::to_string(record.houseNumber()) : std::string();
    const std::string year = std::to_string(publicationYear(record.pubYearCode[0]));
    appendQuoted(line, text(record.name));
    appendQuoted(line, house);
    appendQuoted(line, text(record.street));
    appendQuoted(line, text(record.suffix));
    appendQuoted(line, text(record.city));
    appendQuoted(line, text(record.state));
    appendQuoted(line, text(record.zip));
    appendQuoted(line, text(record.phone));
    appendQuoted(line, text(record.listingCode));
    appendQuoted(line, year);
    appendQuoted(line, employeeSizeText(record.employeeCode[0]));
    appendQuoted(line, text(record.sicCodes), true);
    line += "\r\n";
    return line;
}

}  // namespace vx
