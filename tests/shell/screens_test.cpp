#include <string>

#include "base/data_files.h"
#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/platform/console_keys.h"
#include "shell/fake_databases.h"
#include "shell/main_screen.h"
#include "shell/opening_screen.h"
#include "shell/screen_startup.h"
#include "shell/search_screen.h"
#include "shell/shell_fixture.h"
#include "shell/shutdown.h"

namespace vx::test {
namespace {

const std::string kSide = "\xBA";
const char* kPrompt = "Press any key to continue, 'F10' to exit.";

class ScreensTest : public ShellTest {
protected:
    bool settingsSaved() const { return std::filesystem::exists(directory / "vorlaxen.bif"); }
};

TEST_F(ScreensTest, OpeningScreenShowsFramePromptAndAsManyLinesAsFit) {
    std::string file;
    for (int i = 0; i < 30; ++i) file += "line " + std::to_string(i) + "\r\n";
    writeFile("vorlaxen.opn", file);
    createMainScreen(session, *console);
    console->whenWaiting([](platform::HeadlessConsole& seen) { seen.pushKey(' '); });

    EXPECT_TRUE(showOpeningScreen(*session.screen, session.programDirectory, ""));
    EXPECT_EQ(text(0, 0, 80), kSide + std::string(78, '\xDF') + kSide);
    EXPECT_EQ(text(19, 1, 41), kPrompt);
    EXPECT_EQ(console->cell(19, 1).attribute, 0x0B);
    EXPECT_EQ(text(1, 2, 78), std::string(78, '\xC4'));
    EXPECT_EQ(text(1, 3, 8), "line 0  ");
    EXPECT_EQ(text(1, 23, 8), "line 20 ");
    EXPECT_EQ(console->cell(1, 23).attribute, 0x0B);
    EXPECT_EQ(text(0, 24, 80), kSide + std::string(78, '\xDC') + kSide);
    EXPECT_FALSE(shows("line 21"));
}

TEST_F(ScreensTest, OpeningLinesAreCutAt99CharactersAndAMissingFileHasNone) {
    EXPECT_TRUE(readOpeningLines(session.programDirectory).empty());
    writeFile("vorlaxen.opn", std::string(120, 'a') + "\nend");
    auto lines = readOpeningLines(session.programDirectory);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 99u);
    EXPECT_EQ(std::string_view(lines[1]), std::string(21, 'a'));
    EXPECT_EQ(std::string_view(lines[2]), "end");

    std::string many;
    for (int i = 0; i < 450; ++i) many += "x\n";
    writeFile("vorlaxen.opn", many);
    EXPECT_EQ(readOpeningLines(session.programDirectory).size(), 400u);
}

// A missing opening file leaves the screen empty and is named with the
// other missing data files at exit.
TEST_F(ScreensTest, AMissingOpeningFileIsNamedAsMissing) {
    forgetMissingDataFiles();
    EXPECT_TRUE(readOpeningLines(session.programDirectory).empty());
    ASSERT_EQ(missingDataFiles().size(), 1u);
    EXPECT_EQ(missingDataFiles()[0], (directory / "vorlaxen.opn").string());
    forgetMissingDataFiles();
}

TEST_F(ScreensTest, FromOpeningScreenToSearchScreenAndOut) {
    writeFile("vorlaxen.opn", "About this program\n");
    console->cells()[0] = platform::Cell{'$', 0x07};
    const std::string startScreen = wholeScreen();

    // F10 answered with no keeps the opening screen; a key goes on.
    console->pushKeys({key::kF10, 'n', 'x'});
    ASSERT_TRUE(openScreens(session, *console));
    EXPECT_TRUE(shows("About this program"));
    EXPECT_FALSE(shows("Exit software"));

    prepareSearchScreen(session);
    EXPECT_EQ(text(0, 0, 80), kTitleLine);
    EXPECT_EQ(console->cell(0, 0).attribute, 0x07);
    // The form box (0x09) lies over the panel's first column.
    EXPECT_EQ(text(0, 1, 80), kSide + std::string(39, '\xDF') + kSide + std::string(38, '\xDF') + kSide);
    EXPECT_EQ(console->cell(40, 1).attribute, 0x09);
    EXPECT_EQ(console->cell(41, 1).attribute, 0x01);
    EXPECT_EQ(text(0, 10, 41), kSide + std::string(39, '\xDC') + kSide);
    EXPECT_EQ(text(0, 11, 80), kSide + std::string(78, '\xDF') + kSide);
    EXPECT_EQ(console->cell(0, 11).attribute, 0x01);
    EXPECT_EQ(text(0, 24, 80), kSide + std::string(78, '\xDC') + kSide);
    EXPECT_EQ(session.listWindow->height(), 14u);
    EXPECT_FALSE(shows("About this program"));

    // Only F10 followed by a yes leaves the search screen.
    FakeDatabases databases(directory / "disc");
    databases.add("ONLY", "The only database", FakeDatabase{3});
    createSearchParts(session);
    session.catalog = databases.catalog();
    console->pushKeys({'a', key::kF10, key::kEscape, key::kEnter, key::kF10, 'y'});
    EXPECT_FALSE(runSearchScreen(session)) << "a database was found";
    EXPECT_EQ(console->keysLeft(), 0u);
    releaseSession(session);
    EXPECT_EQ(wholeScreen(), startScreen);
    EXPECT_TRUE(settingsSaved());
}

TEST_F(ScreensTest, LeavingAtTheOpeningScreenTouchesNoSettings) {
    for (KeyCode leave : {key::kF10, key::kEscape}) {
        const std::string startScreen = wholeScreen();
        console->pushKeys({leave, 'Y'});
        EXPECT_FALSE(openScreens(session, *console));
        EXPECT_FALSE(session.screen);
        EXPECT_FALSE(session.formWindow);
        EXPECT_EQ(wholeScreen(), startScreen);
        EXPECT_FALSE(settingsSaved());
    }
}

TEST_F(ScreensTest, PasswordGuardsTheOpeningScreenToo) {
    session.exitPassword = "OPEN SESAME";
    console->pushKey(key::kF10);
    console->typeText("wrong");
    console->pushKeys({key::kEnter, key::kF10});
    console->typeText("open sesame");
    console->pushKey(key::kEnter);
    EXPECT_FALSE(openScreens(session, *console));
    EXPECT_EQ(console->keysLeft(), 0u);
}

TEST_F(ScreensTest, TallScreenGivesALongerList) {
    platform::installConsole(std::make_unique<platform::HeadlessConsole>(50, true));
    auto& tall = static_cast<platform::HeadlessConsole&>(platform::console());
    createMainScreen(session, tall);
    EXPECT_EQ(session.listWindow->height(), 39u);
    closeMainScreen(session);
}

}  // namespace
}  // namespace vx::test
