#include "base/strings.h"

namespace vx {
namespace {

int foldCase(unsigned char c) { return static_cast<unsigned char>(upperAscii(static_cast<char>(c))); }

}  // namespace

int compareNoCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        int difference = foldCase(static_cast<unsigned char>(a[i])) - foldCase(static_cast<unsigned char>(b[i]));
        if (difference != 0) return difference;
    }
    return 0;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::size_t> findNoCase(std::string_view text, std::string_view pattern) {
    if (pattern.size() > text.size()) return std::nullopt;
    for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        if (compareNoCase(text.data() + at, pattern.data(), pattern.size()) == 0) return at;
    }
    return std::nullopt;
}

}  // namespace vx
