#include "output/help/help_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/platform/drives.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace vx::test {
namespace {

constexpr const char* kHeading = "For detailed help press a listed keystroke or 'Escape' to exit help";

// The help window lies at column 2, row 2 of the screen, 76 x 22: text
// lines start at column 3 of row 5, and 18 of them fit.
constexpr int kTextX = 3;
constexpr int kFirstTextY = 5;
constexpr int kTextRows = 18;

class HelpTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        forgetMissingDataFiles();
    }
    void TearDown() override {
        forgetMissingDataFiles();
        ScreenTest::TearDown();
    }

    void writeHelp(const std::string& contents) { temp.write("vorlaxen.hlp", contents); }
    BudgetVector<BudgetString> lines() { return readHelpLines(directory); }
    // Text row i of the window (0 to 17), the 74 cells inside the frame.
    std::string textRow(int i) const { return text(kTextX, kFirstTextY + i, 74); }
    static std::string padded(std::string_view s) {
        std::string row(s);
        row.resize(74, ' ');
        return row;
    }
    std::vector<std::string> shownLines() const {
        std::vector<std::string> shown;
        for (int i = 0; i < kTextRows; ++i) {
            std::string row = textRow(i);
            std::size_t end = row.find_last_not_of(' ');
            if (end != std::string::npos) shown.push_back(row.substr(0, end + 1));
        }
        return shown;
    }
    void showTopic(std::string_view topic) {
        window = std::make_unique<WindowSurface>(*screen, 2, 2, 76, 22);
        BudgetVector<BudgetString> held = lines();
        showHelpTopic(topic, *window, held);
    }

    test::TempDir temp;
    std::string directory = platform::dosPathOfHost(temp.path()) + "\\";
    std::unique_ptr<WindowSurface> window;
};

TEST_F(HelpTest, ATopicShowsUnderTheHeadingAndTheLine) {
    writeHelp("before any header\n//HELP\nfirst line\nsecond line\n//F2\nnot this\n");
    showTopic("HELP");
    EXPECT_EQ(text(2, 2, 76), "\xBA" + std::string(74, '\xDF') + "\xBA");
    EXPECT_EQ(attributeAt(2, 2), 0x09u);
    EXPECT_EQ(text(5, 3, 67), kHeading);
    EXPECT_EQ(attributeAt(5, 3), 0x0Bu);
    EXPECT_EQ(text(3, 4, 74), std::string(74, '\xC4'));
    EXPECT_EQ(attributeAt(3, 4), 0x0Bu);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"first line", "second line"}));
    EXPECT_EQ(attributeAt(kTextX, kFirstTextY), 0x03u);
    EXPECT_EQ(text(2, 23, 76), "\xBA" + std::string(74, '\xDC') + "\xBA");
}

TEST_F(HelpTest, ShowsAtMost18LinesOfATopic) {
    std::string file = "//LONG\n";
    for (int i = 1; i <= 25; ++i) file += "line " + std::to_string(i) + "\n";
    writeHelp(file);
    showTopic("LONG");
    std::vector<std::string> shown = shownLines();
    ASSERT_EQ(shown.size(), 18u);
    EXPECT_EQ(shown.front(), "line 1");
    EXPECT_EQ(shown.back(), "line 18");
    EXPECT_EQ(text(2, 23, 3), "\xBA\xDC\xDC");  // the frame below is whole
}

TEST_F(HelpTest, TopicNamesMatchExactlyAndTheFirstOfTwoHeadersWins) {
    writeHelp("//F5\nfirst F5\n//f5\nlower case\n//F5 \nwith a blank\n//F5\nsecond F5\n");
    showTopic("F5");
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"first F5"}));
    showTopic("f5");
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"lower case"}));
    showTopic("F");
    EXPECT_TRUE(shownLines().empty());
    EXPECT_EQ(text(5, 3, 67), kHeading);
}

TEST_F(HelpTest, ATabTakesFourColumnsWhereverItStands) {
    writeHelp("//TAB\n\tstart\nmid\tdle\nend\t\nab\t\tcd\n");
    showTopic("TAB");
    EXPECT_EQ(textRow(0), padded("    start"));
    EXPECT_EQ(textRow(1), padded("mid    dle"));
    EXPECT_EQ(textRow(2), padded("end"));
    EXPECT_EQ(textRow(3), padded("ab        cd"));
}

TEST_F(HelpTest, CrLfFilesShowNoStrayCharacters) {
    writeHelp("//ENTER\r\nSearch now.\r\n\r\nThen\tlook.\r\n//SPACE\r\nTag.\r\n");
    showTopic("ENTER");
    EXPECT_EQ(textRow(0), padded("Search now."));
    EXPECT_EQ(textRow(1), padded(""));
    EXPECT_EQ(textRow(2), padded("Then    look."));
    EXPECT_EQ(textRow(3), padded(""));
    EXPECT_EQ(console->find("\r").first, -1);
}

TEST_F(HelpTest, ALineWiderThanTheWindowIsCutAtItsEdge) {
    // 90 characters fit the line limit but not the window; tabs make a
    // short line wide, too.
    writeHelp("//WIDE\n" + std::string(90, 'w') + "\n" + std::string(20, '\t') + "tail\n");
    showTopic("WIDE");
    EXPECT_EQ(textRow(0), std::string(74, 'w'));
    EXPECT_EQ(textRow(1), std::string(74, ' '));
    for (int y : {kFirstTextY, kFirstTextY + 1}) {
        EXPECT_EQ(text(77, y, 1), "\xBA");
        EXPECT_EQ(attributeAt(77, y), 0x09u);
        EXPECT_EQ(text(78, y, 2), "  ");
    }
}

TEST_F(HelpTest, LinesAreReadUpTo99CharactersAndEveryLineIsKept) {
    std::string file;
    for (int i = 0; i < 2000; ++i) file += "filler " + std::to_string(i) + "\n";
    file += std::string(120, 'x') + "\n//LATE\nfound after 2000 lines\n";
    writeHelp(file);
    BudgetVector<BudgetString> read = lines();
    ASSERT_EQ(read.size(), 2004u);
    EXPECT_EQ(read[2000].size(), 99u);
    EXPECT_EQ(std::string_view(read[2001]), std::string(21, 'x'));
    showTopic("LATE");
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"found after 2000 lines"}));
}

TEST_F(HelpTest, AMissingFileShowsTheHeadingOnlyAndIsNamedAsMissing) {
    showTopic("HELP");
    EXPECT_EQ(text(5, 3, 67), kHeading);
    EXPECT_EQ(text(3, 4, 74), std::string(74, '\xC4'));
    EXPECT_TRUE(shownLines().empty());
    EXPECT_EQ(missingDataFiles(), (std::vector<std::string>{temp.file("vorlaxen.hlp")}));
}

struct KeyTopic {
    KeyCode key;
    const char* topic;
};
const KeyTopic kTable[] = {
    {key::kEnter, "ENTER"},
    {key::kSpace, "SPACE"},
    {key::kTab, "TAB"},
    {key::kShiftTab, "TAB"},
    {key::kCtrlEnter, "CTRLENTER"},
    {key::kPageUp, "LINEHISTORY"},
    {key::kPageDown, "LINEHISTORY"},
    {key::kCtrlPageUp, "FULLHISTORY"},
    {key::kCtrlPageDown, "FULLHISTORY"},
    {key::kF1, "HELP"},
    {key::kAltF1, "ALTF1"},
    {key::kF2, "F2"},
    {key::kAltF2, "ALTF2"},
    {key::kF3, "F3"},
    {key::kAltF3, "ALTF3"},
    {key::kF4, "F4"},
    {key::kAltF4, "ALTF4"},
    {key::kCtrlHome, "ALTF4"},
    {key::kF5, "F5"},
    {key::kAltF5, "ALTF5"},
    {key::kCtrlF5, "CTRLF5"},
    {key::kF6, "F6"},
    {key::kCtrlRight, "F6"},
    {key::kF7, "F7"},
    {key::kF9, "F9"},
    {key::kAltF9, "ALTF9"},
    {key::kF10, "F10"},
    {key::kAltF10, "ALTF10"},
};

TEST(HelpKeys, EachKeyOfTheTableNamesItsTopicAndOthersNone) {
    for (const KeyTopic& entry : kTable) {
        SCOPED_TRACE(entry.topic);
        ASSERT_NE(helpTopicForKey(entry.key), nullptr);
        EXPECT_STREQ(helpTopicForKey(entry.key), entry.topic);
    }
    for (KeyCode other :
         {key::kNone, key::kUp, key::kDown, key::kEscape, KeyCode('a'), KeyCode(0x4200), key::kHome, key::kInsert})
        EXPECT_EQ(helpTopicForKey(other), nullptr) << other;
}

TEST_F(HelpTest, EveryKeyOfTheTableShowsItsTopicUntilEscape) {
    std::string file;
    for (const KeyTopic& entry : kTable) file += std::string("//") + entry.topic + "\nThe topic " + entry.topic + ".\n";
    writeHelp(file);
    screen->drawText("the search screen", 20, 12, 0x0A);
    const std::string before = text(0, 12, 80);

    std::size_t next = 0;
    std::vector<std::string> seen;
    console->whenWaiting([&](platform::HeadlessConsole&) {
        seen.push_back(shownLines().empty() ? "" : shownLines().front());
        if (next < std::size(kTable))
            console->pushKeys({KeyCode('q'), key::kUp, kTable[next++].key});
        else
            console->pushKey(key::kEscape);
    });
    showHelp(*screen, directory, "ALTF10");
    console->whenWaiting(nullptr);

    ASSERT_EQ(seen.size(), std::size(kTable) + 1);
    EXPECT_EQ(seen[0], "The topic ALTF10.");
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        EXPECT_EQ(seen[i + 1], std::string("The topic ") + kTable[i].topic + ".");
    EXPECT_EQ(text(0, 12, 80), before);
    EXPECT_EQ(attributeAt(20, 12), 0x0Au);
}

// A topic longer than the window scrolls with Up, Down, PgUp and PgDn,
// within its ends; PgUp and PgDn on a topic that fits show their own topic.
TEST_F(HelpTest, ALongTopicScrollsWithinItsEnds) {
    std::string file = "//LONG\n";
    for (int i = 1; i <= 30; ++i) file += "Line " + std::to_string(i) + "\n";
    file += "//LINEHISTORY\nHistory of a row.\n";
    writeHelp(file);
    struct Step {
        KeyCode key;
        const char* first;  // the first text row afterwards
    };
    const Step steps[] = {
        {key::kDown, "Line 2"},
        {key::kUp, "Line 1"},
        {key::kUp, "Line 1"},
        {key::kPageDown, "Line 13"},
        {key::kPageDown, "Line 13"},
        {key::kUp, "Line 12"},
        {key::kPageUp, "Line 1"},
        {key::kF1, ""},
        {key::kPageDown, "History of a row."},
    };
    std::size_t next = 0;
    std::vector<std::string> seen;
    console->whenWaiting([&](platform::HeadlessConsole&) {
        if (next > 0) seen.push_back(shownLines().empty() ? "" : shownLines().front());
        console->pushKey(next < std::size(steps) ? steps[next++].key : key::kEscape);
    });
    showHelp(*screen, directory, "LONG");
    console->whenWaiting(nullptr);
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(seen[i], steps[i].first) << "step " << i;
}

TEST_F(HelpTest, TheHelpFileBesideTheProgramShowsSomethingForEveryKey) {
    // The build puts the shipped help file beside the programs.
    const std::string shipped = platform::dosPathOfHost(VX_BIN_DIR) + "\\";
    window = std::make_unique<WindowSurface>(*screen, 2, 2, 76, 22);
    BudgetVector<BudgetString> held = readHelpLines(shipped);
    ASSERT_FALSE(held.empty()) << "no vorlaxen.hlp in " << VX_BIN_DIR;
    for (const KeyTopic& entry : kTable) {
        SCOPED_TRACE(entry.topic);
        showHelpTopic(helpTopicForKey(entry.key), *window, held);
        EXPECT_FALSE(shownLines().empty());
        EXPECT_EQ(text(77, kFirstTextY, 1), "\xBA");
    }
}

TEST_F(HelpTest, PressingTheKeyOfTheShownTopicDrawsItAgain) {
    writeHelp("//HELP\nthe keys\n");
    int waits = 0;
    console->whenWaiting([&](platform::HeadlessConsole&) {
        EXPECT_EQ(shownLines(), (std::vector<std::string>{"the keys"}));
        // Scribble over the topic; F1 must bring it back.
        screen->drawText("scribble", kTextX, kFirstTextY, 0x07);
        console->pushKey(++waits < 3 ? key::kF1 : key::kEscape);
    });
    showHelp(*screen, directory, "HELP");
    console->whenWaiting(nullptr);
    EXPECT_EQ(waits, 3);
}

}  // namespace
}  // namespace vx::test
