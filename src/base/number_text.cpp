#include "base/number_text.h"

#include <cstdio>

namespace vx {

std::string groupedNumber(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

std::string shortNumber(std::uint64_t n) {
    if (n < 10000) return std::to_string(n);
    struct Unit {
        std::uint64_t size;
        char letter;
    };
    constexpr Unit kUnits[] = {{1000000000, 'G'}, {1000000, 'M'}, {1000, 'K'}};
    for (const Unit& unit : kUnits) {
        if (n < unit.size) continue;
        const std::uint64_t tenths = n / (unit.size / 10);
        char text[32];
        std::snprintf(text, sizeof text, "%llu.%llu%c", static_cast<unsigned long long>(tenths / 10),
                      static_cast<unsigned long long>(tenths % 10), unit.letter);
        return text;
    }
    return std::to_string(n);
}

}  // namespace vx
