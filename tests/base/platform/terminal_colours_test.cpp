#include "base/platform/terminal_colours.h"

#include <gtest/gtest.h>

#include <set>

namespace vx::platform {
namespace {

TEST(TerminalColours, PcOrderSwapsBlueWithRedAndCyanWithBrown) {
    const std::pair<int, short> cases[] = {
        {0, 0}, {1, 4}, {2, 2},  {3, 6},   {4, 1},  {5, 5},   {6, 3},
        {7, 7}, {8, 8}, {9, 12}, {11, 14}, {12, 9}, {14, 11}, {15, 15},
    };
    for (auto [pc, terminal] : cases) {
        EXPECT_EQ(terminalColour(pc), terminal) << "PC colour " << pc;
    }
}

TEST(TerminalColours, PairsAreDistinctInRangeAndGreyOnBlackIsPairZero) {
    for (ColourDepth depth : {ColourDepth::eight, ColourDepth::sixteen}) {
        int colours = depth == ColourDepth::sixteen ? 16 : 8;
        std::set<short> pairs;
        for (int background = 0; background < 8; ++background) {
            for (int foreground = 0; foreground < colours; ++foreground) {
                short pair = pairNumber(foreground, background, depth);
                EXPECT_GE(pair, 0);
                EXPECT_LT(pair, pairCount(depth));
                pairs.insert(pair);
            }
        }
        EXPECT_EQ(pairs.size(), static_cast<std::size_t>(pairCount(depth)));
        EXPECT_EQ(pairNumber(7, 0, depth), 0);
    }
}

TEST(TerminalColours, AttributesOfTheProgramsScreens) {
    struct Case {
        std::uint8_t attribute;
        ColourDepth depth;
        bool bold, reverse, blink;
        short pair;
    };
    const Case cases[] = {
        {0x07, ColourDepth::sixteen, false, false, false, 0},
        {0x0B, ColourDepth::sixteen, false, false, false, 11 ^ 7},   // bright cyan: its own colour
        {0x0B, ColourDepth::eight, true, false, false, 3 ^ 7},       // cyan made bold
        {0x70, ColourDepth::eight, false, false, false, 7 * 8 + 7},  // black on grey
        {0x8C, ColourDepth::eight, true, false, true, 4 ^ 7},        // the blinking notice
        {0x70, ColourDepth::none, false, true, false, 0},
        {0x0A, ColourDepth::none, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.attribute) << " depth " << int(c.depth));
        CellLook look = cellLook(c.attribute, c.depth);
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_EQ(look.reverse, c.reverse);
        EXPECT_EQ(look.blink, c.blink);
        EXPECT_EQ(look.pair, c.pair);
    }
}

}  // namespace
}  // namespace vx::platform
