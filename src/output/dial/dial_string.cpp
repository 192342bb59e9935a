#include "output/dial/dial_string.h"

#include <cstring>

namespace vx {
namespace {

constexpr std::size_t kAreaDigits = 3;
constexpr std::size_t kExchangeDigits = 3;

std::string_view phoneDigits(const char* phone) {
    return std::string_view(phone, strnlen(phone, sizeof(ListingRecord::phone)));
}

// Part of the digits; a number shorter than its parts gives what it has.
std::string_view digitsPart(const char* phone, std::size_t from, std::size_t count = std::string_view::npos) {
    std::string_view digits = phoneDigits(phone);
    return from < digits.size() ? digits.substr(from, count) : std::string_view();
}

std::string_view areaCode(const char* phone) { return digitsPart(phone, 0, kAreaDigits); }

std::string_view localNumber(const char* phone) { return digitsPart(phone, kAreaDigits); }

}  // namespace

std::string_view dialPattern(const DialSettings& settings, const ListingRecord& listing) {
    // Compared byte by byte, so an own area code of fewer than three digits
    // never matches.
    if (std::memcmp(settings.ownAreaCode, listing.phone, kAreaDigits) != 0) return settings.otherAreaPrefix;
    if (std::strcmp(settings.localPrefix, settings.ownAreaPrefix) == 0) return settings.localPrefix;
    const std::string_view exchange = localNumber(listing.phone).substr(0, kExchangeDigits);
    const std::string_view localExchanges = settings.localExchanges;
    if (exchange.size() == kExchangeDigits && localExchanges.find(exchange) != std::string_view::npos)
        return settings.localPrefix;
    return settings.ownAreaPrefix;
}

std::string dialString(std::string_view pattern, const char* phone) {
    std::string dial;
    for (char c : pattern) {
        if (c == '#') {
            dial += localNumber(phone);
        } else if (c == 'A') {
            dial += areaCode(phone);
        } else {
            dial += c;
        }
        if (dial.size() >= kMaxDialString) break;
    }
    if (dial.size() > kMaxDialString) dial.resize(kMaxDialString);
    return dial;
}

std::string modemCommand(std::string_view dialString) { return "\rATTD" + std::string(dialString) + "\r"; }

std::string phoneText(const char* phone) {
    return std::string(areaCode(phone)) + "-" + std::string(digitsPart(phone, kAreaDigits, kExchangeDigits)) + "-" +
           std::string(digitsPart(phone, kAreaDigits + kExchangeDigits));
}

}  // namespace vx
