#include <cstring>
#include <string>
#include <vector>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/platform/console_keys.h"
#include "shell/exit_confirmation.h"
#include "shell/main_screen.h"
#include "shell/opening_screen.h"
#include "shell/screen_startup.h"
#include "shell/shell_fixture.h"
#include "shell/shutdown.h"
#include "ui/context_help.h"

namespace vx::test {
namespace {

class ExitTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        createMainScreen(session, *console);
        session.screen->drawText("caller's screen", 25, 11, 0x03);
        before = wholeScreen();
    }
    std::string before;
};

TEST_F(ExitTest, YesNoQuestionLeavesOnlyOnY) {
    struct Case {
        KeyCode key;
        bool leaves;
    };
    const Case cases[] = {{'Y', true},           {'y', true},          {'N', false},      {'n', false},
                          {key::kEscape, false}, {key::kEnter, false}, {key::kF10, false}};
    for (const Case& c : cases) {
        console->whenWaiting([&](platform::HeadlessConsole& seen) {
            EXPECT_EQ(seen.rowText(12).substr(30, 20), "Exit software (Y/N)?");
            EXPECT_EQ(seen.cell(24, 10).character, 0xBA);
            EXPECT_EQ(seen.cell(24, 10).attribute, 0x09);
            seen.pushKey(c.key);
        });
        EXPECT_EQ(confirmExit(*session.screen, ""), c.leaves) << c.key;
        EXPECT_EQ(wholeScreen(), before) << "the question is gone again";
    }
}

TEST_F(ExitTest, PasswordIsTypedMaskedAndComparedIgnoringCase) {
    struct Case {
        const char* typed;
        KeyCode last;
        bool leaves;
    };
    const Case cases[] = {
        {"secret", key::kEnter, true},  // lower case, as typed by a user
        {"SECRET", key::kEnter, true},   {"secret", key::kEscape, false},
        {"secrets", key::kEnter, false}, {"", key::kEnter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        console->typeText(c.typed);
        console->pushKey(key::kF1);  // other keys are ignored while typing
        console->whenWaiting([&](platform::HeadlessConsole& seen) {
            EXPECT_EQ(seen.rowText(12).substr(26, 9), "Password:");
            std::string shown = seen.rowText(12).substr(36, 18);
            EXPECT_EQ(shown, std::string(std::strlen(c.typed), '*') + std::string(18 - std::strlen(c.typed), ' '));
            EXPECT_EQ(seen.find("ecret"), std::make_pair(-1, -1));
            seen.pushKey(c.last);
        });
        EXPECT_EQ(confirmExit(*session.screen, "SECRET"), c.leaves);
        EXPECT_EQ(wholeScreen(), before);
    }
}

// F1 in the dialogs, the pick lists and the opening screen shows the help
// on what they ask, then the same question goes on.
TEST_F(ExitTest, F1ShowsHelpAndTheQuestionGoesOn) {
    std::vector<std::string> shown;
    setHelpViewer([&shown](const char* topic) { shown.emplace_back(topic); });
    console->pushKeys({key::kF1, 'y'});
    EXPECT_TRUE(confirmExit(*session.screen, ""));
    console->pushKeys({key::kF1});
    console->typeText("secret");
    console->pushKeys({key::kF1, key::kEnter});
    EXPECT_TRUE(confirmExit(*session.screen, "SECRET"));
    console->pushKeys({key::kF1, key::kF1, key::kSpace});
    EXPECT_TRUE(showOpeningScreen(*session.screen, session.programDirectory, ""));
    setHelpViewer(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"F10", "F10", "F10", "HELP", "HELP"}));
}

TEST_F(ExitTest, EveryPasswordTheCommandLineCanGiveCanBeTyped) {
    const std::string longest(127, 'P');
    console->typeText(longest);
    console->pushKey(key::kEnter);
    EXPECT_TRUE(confirmExit(*session.screen, longest));
}

TEST_F(ExitTest, ShutdownSavesTheDisplayModeAndGivesTheScreenBack) {
    session.screen.reset();
    session.formWindow.reset();
    session.panelWindow.reset();
    session.listWindow.reset();
    console->cells()[81] = platform::Cell{'@', 0x4F};
    const std::string startScreen = wholeScreen();

    createMainScreen(session, *console);
    prepareSearchScreen(session);
    session.listDisplayMode = 3;
    releaseSession(session);

    EXPECT_EQ(wholeScreen(), startScreen);
    EXPECT_EQ(console->cell(1, 1).attribute, 0x4F);
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Underline);
    EXPECT_EQ(console->cursorY(), 24);
    EXPECT_FALSE(session.screen);
    EXPECT_FALSE(session.settings);
    InfoFile saved(makeLogicalName(session.programDirectory + "vorlaxen.bif").value());
    EXPECT_EQ(saved.count(), 1u);
    EXPECT_EQ(saved.getNumber(0, 12, 0), 3u);
}

}  // namespace
}  // namespace vx::test
