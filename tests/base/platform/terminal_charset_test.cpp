#include "base/platform/terminal_charset.h"

#include <gtest/gtest.h>

#include <set>

namespace vx::platform {
namespace {

TEST(TerminalCharset, FrameAndMarkCharactersShowAsTheirPictures) {
    EXPECT_EQ(cp437ToUnicode(0xBA), U'\u2551');
    EXPECT_EQ(cp437ToUnicode(0xDF), U'\u2580');
    EXPECT_EQ(cp437ToUnicode(0xDC), U'\u2584');
    EXPECT_EQ(cp437ToUnicode(0xC4), U'\u2500');
    EXPECT_EQ(cp437ToUnicode(0x10), U'\u25BA');
    EXPECT_EQ(cp437ToUnicode('A'), U'A');
}

TEST(TerminalCharset, AllCharactersPrintableAndDistinctAndTypedBack) {
    std::set<char32_t> seen;
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        char32_t shown = cp437ToUnicode(static_cast<std::uint8_t>(c));
        EXPECT_GE(shown, U' ') << "no character may reach the terminal as a control";
        EXPECT_TRUE(shown < 0x7F || shown >= 0xA0);
        if (c != 0 && c != ' ') {
            EXPECT_TRUE(seen.insert(shown).second) << "two characters look alike";
        }
        char standIn = asciiStandIn(static_cast<std::uint8_t>(c));
        EXPECT_TRUE(standIn >= ' ' && standIn < 0x7F);
        if (c >= 0x80) {
            EXPECT_EQ(unicodeToCp437(shown), c);
        }
    }
    EXPECT_EQ(asciiStandIn(0xBA), '|');
    EXPECT_EQ(asciiStandIn(0xC4), '-');
    EXPECT_EQ(asciiStandIn(0x82), 'e');
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);
}

}  // namespace
}  // namespace vx::platform
