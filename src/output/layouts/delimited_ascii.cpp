#include "output/layouts/delimited_ascii.h"

#include <string>
#include <string_view>

#include "output/layouts/listing_texts.h"

namespace vx {

namespace {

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
    const std::string year = std::to_string(publicationYear(record).value_or(0));
    appendQuoted(line, fieldText(record.name));
    appendQuoted(line, house);
    appendQuoted(line, fieldText(record.street));
    appendQuoted(line, fieldText(record.suffix));
    appendQuoted(line, fieldText(record.city));
    appendQuoted(line, fieldText(record.state));
    appendQuoted(line, fieldText(record.zip));
    appendQuoted(line, fieldText(record.phone));
    appendQuoted(line, fieldText(record.listingCode));
    appendQuoted(line, year);
    appendQuoted(line, employeeSizeText(record));
    appendQuoted(line, fieldText(record.sicCodes), true);
    line += "\r\n";
    return line;
}

}  // namespace vx
