// The terminal's key reading, fed through a pipe in place of the terminal.
#include "base/platform/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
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
    type("\x1b" "1");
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

}  // namespace
}  // namespace vx::platform
