#include "tools/mkdb/packed_text.h"

#include <vector>

namespace vx::mkdb {

namespace {
unsigned symbolOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return 14 + static_cast<unsigned>(c - 'A');
    }
    if (c >= '0' && c <= '9') {
        return 4 + static_cast<unsigned>(c - '0');
    }
    switch (c) {
    case ',': return 2;
    case '-': return 3;
    default: return 1;  // blank, and what the input check has kept out
    }
}
}  // namespace

std::string packText(std::string_view text) {
    std::vector<unsigned> symbols;
    symbols.reserve(text.size() + 3);
    for (char c : text) {
        symbols.push_back(symbolOf(c));
    }
    symbols.push_back(0);
    while (symbols.size() % 3 != 0) {
        symbols.push_back(0);
    }
    std::string out;
    for (std::size_t i = 0; i < symbols.size(); i += 3) {
        const unsigned value = symbols[i] * 1600 + symbols[i + 1] * 40 + symbols[i + 2];
        out.push_back(static_cast<char>(value >> 8));
        out.push_back(static_cast<char>(value & 0xFF));
    }
    if (out.back() == '\0') {
        out.pop_back();
    }
    return out;
}

}  // namespace vx::mkdb
