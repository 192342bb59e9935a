#include "tools/mkdb/postal_code.h"

namespace vx::mkdb {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The text without the blanks and hyphens people put between its groups.
std::string compacted(std::string_view text) {
    std::string compact;
    for (char c : text) {
        if (c != ' ' && c != '-') compact += c;
    }
    return compact;
}

// Letter, digit, letter, digit, letter, digit.
bool isCanadianPostalCode(std::string_view code) {
    if (code.size() != 6) return false;
    for (std::size_t i = 0; i < 6; ++i) {
        if (!(i % 2 == 0 ? isLetter(code[i]) : isDigit(code[i]))) return false;
    }
    return true;
}

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (!isDigit(c)) return false;
    }
    return true;
}

}  // namespace

std::string normalisedPostalCode(std::string_view text, DatabaseFormat format) {
    const std::string compact = compacted(text);
    if (format == DatabaseFormat::PostalCoded) {
        return isCanadianPostalCode(compact) ? compact : std::string(text);
    }
    // Only the one hyphen or blank of ZIP+4 may go: "021-39" is no zip.
    const bool zipPlusFour = compact.size() == 9 && allDigits(compact) &&
                             (text.size() == 9 || (text.size() == 10 && (text[5] == '-' || text[5] == ' ')));
    return zipPlusFour ? compact.substr(0, 5) : std::string(text);
}

}  // namespace vx::mkdb
