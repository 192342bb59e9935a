// The terminal's key reading, fed through a pipe in place of the terminal.
#include "base/platform/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace vx::platform {
namespace {

class TerminalInputTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(ends_), 0); }
    void TearDown() override {
        ::close(ends_[0]);
        if (ends_[1] >= 0) {
            ::close(ends_[1]);
        }
    }

    void type(const std::string& bytes) {
        ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void hangUp() {
        ::close(ends_[1]);
        ends_[1] = -1;
    }
    std::vector<std::uint16_t> takeAll(TerminalInput& input) {
        std::vector<std::uint16_t> keys;
        while (input.hasKey()) {
            keys.push_back(input.takeKey());
        }
        return keys;
    }

    int ends_[2] = {-1, -1};
};

TEST_F(TerminalInputTest, SeveralKeysInOneReadComeOutInOrder) {
    TerminalInput input(ends_[0], true);
    EXPECT_TRUE(input.read(0));
    EXPECT_FALSE(input.hasKey());
    type("a\x1b[A\x1b[15;5~\xc3\xa9\r");
    EXPECT_TRUE(input.read(100));
    EXPECT_EQ(takeAll(input), (std::vector<std::uint16_t>{'a', 0x4800, 0x6200, 0x0082, 0x000D}));
}

TEST_F(TerminalInputTest, ALoneEscapeWaitsForTheRestThenIsEscape) {
    TerminalInput input(ends_[0], true);
    type("\x1b");
    EXPECT_TRUE(input.read(0));
    EXPECT_FALSE(input.hasKey()) << "the rest of a sequence may still be coming";
    // A long wait ends as soon as the sequence's own wait runs out.
    for (int tries = 0; tries < 100 && !input.hasKey(); ++tries) {
        EXPECT_TRUE(input.read(1000));
    }
    EXPECT_EQ(takeAll(input), std::vector<std::uint16_t>{0x001B});
}

// Alt-1 stands for Alt-F1 when the terminal sends its two bytes together;
// an Escape pressed on its own, then 1, stays Escape and the digit.
TEST_F(TerminalInputTest, AnAltDigitStandInNeedsItsBytesTogether) {
    TerminalInput input(ends_[0], true);
    type(
        "\x1b"
        "1");
    EXPECT_TRUE(input.read(0));
    EXPECT_EQ(takeAll(input), std::vector<std::uint16_t>{0x6800});

    type("\x1b");
    for (int tries = 0; tries < 100 && !input.hasKey(); ++tries) {
        EXPECT_TRUE(input.read(1000));
    }
    type("1");
    EXPECT_TRUE(input.read(100));
    EXPECT_EQ(takeAll(input), (std::vector<std::uint16_t>{0x001B, '1'}));
}

TEST_F(TerminalInputTest, TheRestOfASequenceArrivingLaterCompletesIt) {
    TerminalInput input(ends_[0], true);
    type("\x1b[2");
    EXPECT_TRUE(input.read(0));
    EXPECT_FALSE(input.hasKey());
    type("1;3~\x1bx");
    EXPECT_TRUE(input.read(0));
    EXPECT_EQ(takeAll(input), (std::vector<std::uint16_t>{0x7100, 0x2D00}));  // Alt-F10, Alt-X
}

TEST_F(TerminalInputTest, TypeAheadIsLimitedLikeAKeyboardBuffer) {
    TerminalInput input(ends_[0], true);
    type(std::string(100, 'k'));
    EXPECT_TRUE(input.read(0));
    EXPECT_EQ(takeAll(input).size(), TerminalInput::kTypeAhead);
}

TEST_F(TerminalInputTest, ATerminalThatWentAwayIsReported) {
    TerminalInput input(ends_[0], true);
    type("q");
    hangUp();
    EXPECT_TRUE(input.read(0));
    EXPECT_EQ(takeAll(input), std::vector<std::uint16_t>{'q'});
    EXPECT_FALSE(input.read(0));
}

// Pasted text (between ESC [200~ and ESC [201~) arrives as characters
// marked pasted, its line ends and escapes dropped, even when the marks
// come in pieces; keys typed after it are keys again.
TEST_F(TerminalInputTest, BracketedPasteGivesCharactersNeverKeys) {
    TerminalInput input(ends_[0], true);
    type("\x1b[200~(514) 555\r\n\x1b[A");
    ASSERT_TRUE(input.read(100));
    type("-1234\x1b[20");
    ASSERT_TRUE(input.read(100));
    type("1~\r");
    ASSERT_TRUE(input.read(100));
    std::string pasted;
    while (input.hasKey()) {
        const std::uint16_t key = input.takeKey();
        if (!input.lastKeyPasted()) {
            EXPECT_EQ(key, 0x000D) << "the Enter typed after the paste";
            EXPECT_FALSE(input.hasKey());
            break;
        }
        pasted += static_cast<char>(key);
    }
    EXPECT_EQ(pasted, "(514) 555[A-1234");
}

struct MouseCase {
    const char* name;
    std::string bytes;
    // Each key with its cell (x, y; -1 for a key that is not a click).
    std::vector<std::tuple<std::uint16_t, int, int>> keys;
};

constexpr std::uint16_t kUpKey = 0x4800;
constexpr std::uint16_t kDownKey = 0x5000;
constexpr std::uint16_t kClick = 0xFD00;

// SGR mouse reports, taken whole: the wheel as three Up or Down keys, a
// left press as a click with its 0-based cell, a second press on the same
// cell at once as Enter; releases, other buttons and moves are used up,
// and what only looks like a report is left to the key decoder, as before.
const std::vector<MouseCase> kMouseCases = {
    {"WheelUp", "\x1b[<64;10;5M", {{kUpKey, -1, -1}, {kUpKey, -1, -1}, {kUpKey, -1, -1}}},
    {"WheelDown", "\x1b[<65;1;1M", {{kDownKey, -1, -1}, {kDownKey, -1, -1}, {kDownKey, -1, -1}}},
    {"ClickAndItsRelease", "\x1b[<0;12;14M\x1b[<0;12;14m", {{kClick, 11, 13}}},
    {"DoubleClickIsEnter", "\x1b[<0;3;15M\x1b[<0;3;15m\x1b[<0;3;15M\x1b[<0;3;15m", {{kClick, 2, 14}, {0x000D, -1, -1}}},
    {"TwoCellsAreTwoClicks", "\x1b[<0;3;15M\x1b[<0;4;15M", {{kClick, 2, 14}, {kClick, 3, 14}}},
    {"OtherButtonsAndModifiersDoNothing", "\x1b[<2;3;15M\x1b[<1;3;15M\x1b[<4;3;15M\x1b[<32;3;15Ma", {{'a', -1, -1}}},
    {"KeysAroundAReport", "x\x1b[<0;80;25My", {{'x', -1, -1}, {kClick, 79, 24}, {'y', -1, -1}}},
    {"ZeroCellIsNoClick", "\x1b[<0;0;0Mz", {{'z', -1, -1}}},
};

class MouseReportTest : public TerminalInputTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(MouseReportTest, DecodesTheReport) {
    TerminalInput input(ends_[0], true);
    input.setMouse(true);
    type(GetParam().bytes);
    ASSERT_TRUE(input.read(100));
    std::vector<std::tuple<std::uint16_t, int, int>> keys;
    while (input.hasKey()) {
        const std::uint16_t key = input.takeKey();
        keys.emplace_back(key, key == kClick ? input.lastClickX() : -1, key == kClick ? input.lastClickY() : -1);
    }
    EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Sgr, MouseReportTest, testing::ValuesIn(kMouseCases),
                         [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// A report cut between reads is held for its rest.
TEST_F(TerminalInputTest, AMouseReportInPiecesIsOneClick) {
    TerminalInput input(ends_[0], true);
    input.setMouse(true);
    type("\x1b[<0;1");
    ASSERT_TRUE(input.read(100));
    EXPECT_FALSE(input.hasKey());
    type("2;7M");
    ASSERT_TRUE(input.read(100));
    ASSERT_TRUE(input.hasKey());
    EXPECT_EQ(input.takeKey(), kClick);
    EXPECT_EQ(input.lastClickX(), 11);
    EXPECT_EQ(input.lastClickY(), 6);
    EXPECT_FALSE(input.hasKey());
}

// Garbage never crashes and never turns into a click, with the mouse taken
// or not; without it a report gives no click either.
TEST_F(TerminalInputTest, GarbageIsNeverAClick) {
    const std::vector<std::string> garbage = {
        "\x1b[<",
        "\x1b[<;;M",
        "\x1b[<0;1M",
        "\x1b[<0;1;2X",
        "\x1b[<999999999;1;1M",
        "\x1b[<0;1;99999999M",
        "\x1b[<-1;2;3M",
        "\x1b[<0;1;2;3M",
        std::string("\x1b[<0\0;1;1M", 10),
    };
    for (bool mouse : {true, false}) {
        for (const std::string& bytes : garbage) {
            TerminalInput input(ends_[0], true);
            input.setMouse(mouse);
            type(bytes + "\x1b[<0;5;5M");
            ASSERT_TRUE(input.read(100));
            // Past the sequence wait, whatever is held is decoded.
            ASSERT_TRUE(input.read(40));
            int clicks = 0;
            for (std::uint16_t key : takeAll(input)) clicks += key == kClick;
            EXPECT_LE(clicks, mouse ? 1 : 0) << bytes;
        }
    }
}

}  // namespace
}  // namespace vx::platform
