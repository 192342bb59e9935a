#include "output/layouts/listing_texts.h"

#include <algorithm>

namespace vx {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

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

std::string placeText(const ListingRecord& record, std::string_view afterCity, std::string_view afterState) {
    std::string text(fieldText(record.city));
    text.append(afterCity);
    text.append(fieldText(record.state));
    text.append(afterState);
    text.append(fieldText(record.zip));
    return text;
}

std::string_view employeeSizeText(const ListingRecord& record) {
    static constexpr std::string_view kSizes[10] = {
        "", "1000+  ", "500-999", "100-499", "50-99  ", "20-49  ", "10-19  ", "6-9    ", "1-5    ", "Unknown",
    };
    char code = record.employeeCode[0];
    return isDigit(code) ? kSizes[code - '0'] : std::string_view{};
}

}  // namespace vx
