#include "output/layouts/listing_texts.h"

#include <algorithm>

#include "output/layouts/listing_codes.h"

namespace vx {

std::string phoneText(const ListingRecord& record) {
    std::string_view digits = fieldText(record.phone);
    std::string text;
    text.reserve(12);
    text.append(digits.substr(0, 3));
    text.push_back('-');
    text.append(digits.substr(std::min<std::size_t>(3, digits.size()), 3));
    text.push_back('-');
    text.append(digits.substr(std::min<std::size_t>(6, digits.size()), 4));
    return text;
}

std::string streetText(const ListingRecord& record) {
    std::string text(fieldText(record.street));
    std::string_view suffix = fieldText(record.suffix);
    if (!suffix.empty()) {
        text.push_back(' ');
        text.append(suffix);
    }
    return text;
}

// The code tables themselves live with the listing codes, which the
// delimited layout reads one code at a time.
std::optional<unsigned> publicationYear(const ListingRecord& record) {
    int year = publicationYear(record.pubYearCode[0]);
    if (year == 0) return std::nullopt;
    return static_cast<unsigned>(year);
}

std::string_view employeeSizeText(const ListingRecord& record) {
    return employeeSizeText(record.employeeCode[0]);
}

}  // namespace vx
