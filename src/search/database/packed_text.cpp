#include "search/database/packed_text.h"

#include <array>
#include <cstdint>
#include <vector>

#include "base/byte_writer.h"

namespace vx {

namespace {

// The character of every symbol; symbol 0 ends the text.
constexpr std::string_view kAlphabet{"\0 ,-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 40};
constexpr std::uint32_t kSymbols = 40;
constexpr std::uint32_t kEndSymbol = 0;
constexpr std::uint32_t kBlankSymbol = 1;

// The symbol of every byte: its place in the alphabet, a blank for the
// rest (a NUL inside the text too, which must not end it early).
constexpr auto kSymbolOf = [] {
    std::array<unsigned char, 256> symbols{};
    symbols.fill(kBlankSymbol);
    for (std::uint32_t s = kBlankSymbol; s < kSymbols; ++s) {
        symbols[static_cast<unsigned char>(kAlphabet[s])] = static_cast<unsigned char>(s);
    }
    return symbols;
}();

// A damaged value can make up a symbol past the alphabet; it reads as a blank.
char characterOf(std::uint32_t symbol) { return symbol < kSymbols ? kAlphabet[symbol] : ' '; }

}  // namespace

std::string packText(std::string_view text) {
    std::vector<std::uint32_t> symbols;
    symbols.reserve(text.size() + 3);
    for (char c : text) {
        symbols.push_back(kSymbolOf[static_cast<unsigned char>(c)]);
    }
    symbols.push_back(kEndSymbol);
    while (symbols.size() % 3 != 0) {
        symbols.push_back(kEndSymbol);
    }
    std::string out;
    auto writer = appendingTo(out);
    for (std::size_t i = 0; i < symbols.size(); i += 3) {
        writer.u16(symbols[i] * kSymbols * kSymbols + symbols[i + 1] * kSymbols + symbols[i + 2]);
    }
    if (out.back() == '\0') {
        out.pop_back();
    }
    return out;
}

std::size_t unpackText(std::span<const unsigned char> packed, char* out, std::size_t capacity) {
    if (capacity == 0) return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < packed.size(); i += 2) {
        std::uint32_t value = std::uint32_t{packed[i]} << 8;
        if (i + 1 < packed.size()) value |= packed[i + 1];
        const std::uint32_t symbols[3] = {value / (kSymbols * kSymbols), value / kSymbols % kSymbols, value % kSymbols};
        for (std::uint32_t symbol : symbols) {
            char c = characterOf(symbol);
            if (c == '\0' || n + 1 >= capacity) {
                out[n] = '\0';
                return n;
            }
            out[n++] = c;
        }
    }
    out[n] = '\0';
    return n;
}

}  // namespace vx
