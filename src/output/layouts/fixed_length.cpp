#include "output/layouts/fixed_length.h"

#include <algorithm>

#include "output/layouts/listing_texts.h"

namespace vx {

namespace {

constexpr std::size_t kRecordLength = 142;

// Copies value into its columns, cut to the width; the rest stays blank.
void put(std::string& record, std::size_t column, std::size_t width, std::string_view value) {
    value = value.substr(0, std::min(width, value.size()));
    record.replace(column, value.size(), value);
}

std::string_view firstCharacter(std::string_view text) { return text.substr(0, 1); }

}  // namespace

std::string formatFixedLength(const ListingRecord& r) {
    std::string record(kRecordLength, ' ');
    put(record, 0, 32, fieldText(r.name));
    put(record, 32, 16, fieldText(r.city));
    put(record, 48, 2, fieldText(r.state));
    put(record, 50, 9, fieldText(r.zip));
    put(record, 59, 32, fieldText(r.street));
    put(record, 91, 6, std::to_string(r.houseNumber()));  // longer numbers keep their first digits
    put(record, 97, 8, fieldText(r.suffix));
    put(record, 105, 10, fieldText(r.phone));
    put(record, 115, 1, firstCharacter(fieldText(r.pubYearCode)));
    put(record, 116, 1, firstCharacter(fieldText(r.listingCode)));
    put(record, 117, 1, firstCharacter(fieldText(r.employeeCode)));
    put(record, 118, 24, fieldText(r.sicCodes));
    return record;
}

}  // namespace vx
