#include "base/platform/headless_console.h"

#include <gtest/gtest.h>

namespace vx::platform {
namespace {

TEST(HeadlessConsole, RowsToggleOnlyWhenMadeToggleable) {
    struct Case {
        int rows;
        bool toggleable;
        int afterToggle;
    };
    const Case cases[] = {{25, true, 50}, {50, true, 25}, {25, false, 25}, {50, false, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << (c.toggleable ? " toggleable" : " fixed"));
        HeadlessConsole screen(c.rows, c.toggleable);
        EXPECT_EQ(screen.rows(), c.rows);
        EXPECT_EQ(screen.canToggleRows(), c.toggleable);
        screen.cells()[0] = Cell{'X', 0x1F};
        EXPECT_EQ(screen.toggleRows(), c.afterToggle);
        EXPECT_EQ(screen.cells().size(), static_cast<std::size_t>(c.afterToggle * 80));
        // A real switch blanks the screen as a mode change does; none keeps it.
        EXPECT_EQ(screen.cell(0, 0), (c.toggleable ? Cell{' ', 0x07} : Cell{'X', 0x1F}));
    }
}

TEST(HeadlessConsole, ScreenCellsReadBackAsText) {
    HeadlessConsole screen;
    const char text[] = "Vorlaxen";
    for (int i = 0; text[i] != 0; ++i) {
        screen.cells()[static_cast<std::size_t>(3 * 80 + 10 + i)] = Cell{static_cast<std::uint8_t>(text[i]), 0x0B};
    }
    EXPECT_EQ(screen.rowText(3).substr(10, 8), "Vorlaxen");
    EXPECT_EQ(screen.rowText(3).size(), 80u);
    EXPECT_EQ(screen.find("laxen"), std::make_pair(13, 3));
    EXPECT_EQ(screen.find("absent"), std::make_pair(-1, -1));
    EXPECT_EQ(screen.cell(10, 3).attribute, 0x0B);
}

TEST(HeadlessConsole, ScriptedKeysComeInOrderAndNoneGivesZero) {
    HeadlessConsole screen;
    EXPECT_FALSE(screen.keyWaiting());
    EXPECT_EQ(screen.readKey(false), 0);
    screen.pushKeys({0x3B00, 0x4800});
    screen.typeText("y\r");
    EXPECT_TRUE(screen.keyWaiting());
    EXPECT_EQ(screen.readKey(false), 0x3B00);
    EXPECT_EQ(screen.readKey(true), 0x4800);
    EXPECT_EQ(screen.readKey(true), 'y');
    EXPECT_EQ(screen.readKey(false), '\r');
    EXPECT_EQ(screen.keysLeft(), 0u);
}

TEST(HeadlessConsole, AWaitingReadAsksTheTestForMoreKeys) {
    HeadlessConsole screen;
    int asked = 0;
    screen.whenWaiting([&](HeadlessConsole& waiting) {
        ++asked;
        waiting.pushKey(0x4400);
    });
    EXPECT_EQ(screen.readKey(false), 0) << "a poll does not ask";
    EXPECT_EQ(screen.readKey(true), 0x4400);
    EXPECT_EQ(asked, 1);
}

TEST(HeadlessConsoleDeathTest, AWaitingReadWithNoKeysLeftEndsTheRun) {
    EXPECT_EXIT(HeadlessConsole().readKey(true), testing::ExitedWithCode(1), "ran out of scripted keys");
}

TEST(HeadlessConsole, EscapeCheckConsumesOtherKeys) {
    HeadlessConsole screen;
    EXPECT_FALSE(screen.escapeWaiting());
    screen.pushKeys({'a', 0x001B, 'b'});
    EXPECT_FALSE(screen.escapeWaiting());
    EXPECT_TRUE(screen.escapeWaiting());
    EXPECT_EQ(screen.readKey(false), 'b');
}

TEST(HeadlessConsole, ClockMovesByItsStepAndAsTheTestAdvancesIt) {
    HeadlessConsole screen;
    EXPECT_EQ(screen.hundredths(), 0u);
    EXPECT_EQ(screen.hundredths(), 1u) << "waits for the clock to change must end";
    screen.setClockStep(0);
    screen.advanceClock(150);
    EXPECT_EQ(screen.hundredths(), 152u);
    EXPECT_EQ(screen.hundredths(), 152u);
}

TEST(HeadlessConsole, CursorSpeakerAndRestoreAreRecorded) {
    HeadlessConsole screen;
    screen.setCursorPosition(4, 7);
    screen.setCursorShape(CursorShape::Block);
    EXPECT_EQ(screen.cursorX(), 4);
    EXPECT_EQ(screen.cursorY(), 7);
    EXPECT_EQ(screen.cursorShape(), CursorShape::Block);
    screen.sound(18);
    EXPECT_EQ(screen.frequency(), 0u) << "below 19 Hz there is no tone";
    screen.sound(500);
    EXPECT_EQ(screen.frequency(), 500u);
    screen.silence();
    EXPECT_EQ(screen.frequency(), 0u);
    EXPECT_FALSE(screen.restored());
    screen.restore();
    EXPECT_TRUE(screen.restored());
}

// Tells the test when it is given back.
class WatchedConsole : public HeadlessConsole {
public:
    explicit WatchedConsole(bool& restored) : restored_(restored) {}
    void restore() override { restored_ = true; }

private:
    bool& restored_;
};

TEST(Console, InstallingReplacesAndRestoresThePreviousOne) {
    Console& standIn = console();
    EXPECT_EQ(standIn.rows(), 25);
    EXPECT_FALSE(escapeWaiting());

    bool firstRestored = false;
    auto first = std::make_unique<WatchedConsole>(firstRestored);
    first->pushKey(0x001B);
    Console* firstSeen = first.get();
    installConsole(std::move(first));
    EXPECT_EQ(&console(), firstSeen);
    EXPECT_TRUE(escapeWaiting());

    installConsole(std::make_unique<HeadlessConsole>());
    EXPECT_TRUE(firstRestored);
    EXPECT_NE(&console(), &standIn);
    installConsole(nullptr);
    EXPECT_EQ(&console(), &standIn);
}

}  // namespace
}  // namespace vx::platform
