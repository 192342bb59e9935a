#include "search/query/address_text.h"

#include <cstdint>
#include <limits>

namespace vx {

namespace {

std::string_view skipLeadingBlanks(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    return text.substr(start == std::string_view::npos ? text.size() : start);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits too long for 32 bits names no real house; it is held at
// the largest value rather than wrapped round to some other house.
std::uint32_t digitsValue(std::string_view digits) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > kMax) return static_cast<std::uint32_t>(kMax);
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

void parseAddressText(std::string_view text, ListingRecord& record) {
    std::string_view suffix;
    if (std::size_t comma = text.find(','); comma != std::string_view::npos) {
        suffix = skipLeadingBlanks(text.substr(comma + 1));
        text = text.substr(0, comma);
    }

    std::size_t digitCount = 0;
    while (digitCount < text.size() && isDigit(text[digitCount])) ++digitCount;
    std::uint32_t houseNumber = 0;
    if (digitCount > 0 && (digitCount == text.size() || text[digitCount] == ' ')) {
        houseNumber = digitsValue(text.substr(0, digitCount));
        text = text.substr(digitCount);
    }

    record.setHouseNumber(houseNumber);
    setField(record.street, skipLeadingBlanks(text));
    setField(record.suffix, suffix);
}

}  // namespace vx
