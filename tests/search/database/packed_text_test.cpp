// The address table's 40-symbol packing: what packText makes, unpackText
// gives back, whatever the text's length does to the last pair.
#include "search/database/packed_text.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace vx {
namespace {

std::span<const unsigned char> bytesOf(const std::string& packed) {
    return {reinterpret_cast<const unsigned char*>(packed.data()), packed.size()};
}

std::string roundTrip(const std::string& text) {
    const std::string packed = packText(text);
    char out[128];
    const std::size_t n = unpackText(bytesOf(packed), out, sizeof out);
    EXPECT_EQ(out[n], '\0');
    return std::string(out, n);
}

TEST(PackedText, EveryLengthAndSymbolComesBack) {
    struct Case {
        std::string text;
        std::size_t packedBytes;  // the end symbol included; a zero last byte cut
    } cases[] = {
        {"", 1},    // the end symbol alone: a pair of zero bytes, the last cut
        {"A", 2},   // A, end, end: 0x5780
        {"C", 1},   // C, end, end: 0x6400, its zero byte cut
        {"1K", 1},  // 1, K, end: 0x2300, cut likewise
        {"AB", 2},
        {"ABC", 3},  // a multiple of three: the end symbols take a pair of their own
        {"ABCD", 4},
        {"NEW YORK,10001MAIN-ST", 15},
        {"0123456789 ,-ABCDEFGHIJKLMNOPQRSTUVWXYZ", 27},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packText(c.text).size(), c.packedBytes) << '"' << c.text << '"';
        EXPECT_EQ(roundTrip(c.text), c.text);
    }
}

// Lower case, other punctuation and a NUL inside the text are not in the
// alphabet: each packs as one blank, and the text does not end early.
TEST(PackedText, CharactersOutsideTheAlphabetComeBackAsBlanks) {
    EXPECT_EQ(roundTrip("a.b"), "   ");
    EXPECT_EQ(roundTrip(std::string("AB\0CD", 5)), "AB CD");
    EXPECT_EQ(roundTrip("\xC9T\xC9"), " T ");
}

TEST(PackedText, UnpackingCutsToTheBuffer) {
    const std::string packed = packText("ABCDEFG");
    char small[4];
    EXPECT_EQ(unpackText(bytesOf(packed), small, sizeof small), 3u);
    EXPECT_STREQ(small, "ABC");
    EXPECT_EQ(unpackText(bytesOf(packed), small, 0), 0u);
}

}  // namespace
}  // namespace vx
