#include "base/strings.h"

namespace vx {
namespace {

int foldCase(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

}  // namespace

int compareNoCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        int difference = foldCase(static_cast<unsigned char>(a[i])) -
                         foldCase(static_cast<unsigned char>(b[i]));
        if (difference != 0) return difference;
    }
    return 0;
}

std::optional<std::size_t> findNoCase(std::string_view text, std::string_view pattern) {
    if (pattern.size() > text.size()) return std::nullopt;
    for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        if (compareNoCase(text.data() + at, pattern.data(), pattern.size()) == 0) return at;
    }
    return std::nullopt;
}

}  // namespace vx
