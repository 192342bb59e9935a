#include "shell/database_selection.h"

#include "search/merged/merged_source.h"
#include "shell/fake_databases.h"
#include "shell/main_screen.h"
#include "shell/shell_fixture.h"

namespace vx::test {
namespace {

class SelectionTest : public ShellTest {
public:
    void SetUp() override {
        ShellTest::SetUp();
        databases = std::make_unique<FakeDatabases>(directory / "disc");
        createMainScreen(session, *console);
    }
    void TearDown() override {
        databases.reset();
        ShellTest::TearDown();
    }
    void addNumbered(int count) {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "DB%02d", i);
            databases->add(name, std::string("Database ") + name, FakeDatabase{i + 1});
        }
    }
    DatabaseChoice select(std::initializer_list<KeyCode> keys) {
        console->pushKeys(keys);
        auto catalog = databases->catalog();
        DatabaseChoice choice = selectDatabase(*session.screen, *catalog, "");
        EXPECT_EQ(console->keysLeft(), 0u);
        return choice;
    }
    int opened() { return FakeDatabases::opened() ? FakeDatabases::opened()->count() : -1; }

    std::unique_ptr<FakeDatabases> databases;
};

TEST_F(SelectionTest, NoDatabaseIsAnOutcomeOfItsOwn) {
    DatabaseChoice choice = select({});
    EXPECT_EQ(choice.outcome, DatabaseChoice::Outcome::NoneFound);
    EXPECT_FALSE(choice.source);
}

TEST_F(SelectionTest, ASingleDatabaseOpensWithoutAsking) {
    databases->add("ONLY", "The only one", FakeDatabase{4});
    DatabaseChoice choice = select({});
    ASSERT_TRUE(choice.source);
    EXPECT_EQ(choice.name, "The only one");
    EXPECT_FALSE(shows("Select a database"));
    EXPECT_EQ(text(29, 11, 22), "-= Loading Database =-");
    EXPECT_EQ(console->cell(29, 11).attribute, 0x8C);
}

TEST_F(SelectionTest, TheWindowListsTitlesAndOpensTheHighlightedOne) {
    addNumbered(3);
    console->whenWaiting([](platform::HeadlessConsole&) {});
    console->pushKeys({key::kDown, key::kDown, key::kDown});
    // Look at the window before Enter.
    bool looked = false;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        looked = true;
        EXPECT_EQ(c.rowText(13).substr(11, 58), "Select a database to search and press 'Enter', F10 to exit");
        EXPECT_EQ(c.rowText(14).substr(19, 44), "KALVERO search by tagging multiple databases");
        EXPECT_EQ(c.rowText(15).substr(6, 68), std::string(68, '\xC4'));
        EXPECT_EQ(c.rowText(16).substr(7, 13), "Database DB00");
        EXPECT_EQ(c.cell(7, 18).attribute, 0x70) << "the last one highlighted, Down stops there";
        EXPECT_EQ(c.cell(7, 16).attribute, 0x03);
        EXPECT_EQ(c.rowText(19).substr(5, 1), "\xBA");
        EXPECT_EQ(c.cell(5, 19).character, 0xBA);
        EXPECT_EQ(c.cell(6, 19).character, 0xDC) << "entries + 5 rows";
        c.pushKey(key::kEnter);
    });
    auto catalog = databases->catalog();
    const std::string before = wholeScreen().substr(12 * 80);
    DatabaseChoice choice = selectDatabase(*session.screen, *catalog, "");
    EXPECT_TRUE(looked);
    ASSERT_TRUE(choice.source);
    EXPECT_EQ(choice.name, "Database DB02");
    EXPECT_EQ(opened(), 3);
    EXPECT_EQ(wholeScreen().substr(12 * 80), before) << "the window is gone";
}

TEST_F(SelectionTest, OneTaggedEntryOpensWhateverIsHighlighted) {
    addNumbered(3);
    DatabaseChoice choice = select({key::kSpace, key::kDown, key::kEnter});
    EXPECT_EQ(choice.name, "Database DB00");
    EXPECT_EQ(opened(), 1);
}

TEST_F(SelectionTest, SeveralTaggedEntriesAreSearchedTogether) {
    addNumbered(4);
    DatabaseChoice choice = select({key::kSpace, key::kDown, key::kSpace, key::kSpace, key::kEnter});
    ASSERT_TRUE(choice.source);
    EXPECT_EQ(choice.name, "KALVERO");
    EXPECT_EQ(choice.source->type(), SourceType::Merged);
    EXPECT_EQ(static_cast<MergedSource&>(*choice.source).memberCount(), 3);
}

TEST_F(SelectionTest, SpaceUntagsAndCtrlHomeUntagsAll) {
    addNumbered(3);
    // Tag 0 and 1, untag 0 again (Up, Up, Space): only 1 is left, which
    // Enter opens; then Ctrl-Home leaves none, so the highlight counts.
    DatabaseChoice one = select({key::kSpace, key::kSpace, key::kUp, key::kUp, key::kSpace, key::kEnter});
    EXPECT_EQ(one.name, "Database DB01");
    DatabaseChoice none = select({key::kSpace, key::kSpace, key::kCtrlHome, key::kEnter});
    EXPECT_EQ(none.name, "Database DB02") << "two Spaces moved the highlight down twice";
}

TEST_F(SelectionTest, TaggingStopsAtWhatMemoryAllows) {
    EXPECT_EQ(maxTaggedFor(4194304), 2u);
    EXPECT_EQ(maxTaggedFor(1000000), 1u);
    EXPECT_EQ(maxTaggedFor(0), 1u);
}

TEST_F(SelectionTest, F10AnsweredNoKeepsTagsAndHighlight) {
    addNumbered(3);
    DatabaseChoice choice = select({key::kSpace, key::kDown, key::kSpace, key::kF10, 'n', key::kEnter});
    EXPECT_EQ(choice.name, "KALVERO");
    DatabaseChoice left = select({key::kF10, 'y'});
    EXPECT_EQ(left.outcome, DatabaseChoice::Outcome::Left);
    EXPECT_FALSE(left.source);
    EXPECT_FALSE(shows("Select a database"));
}

TEST_F(SelectionTest, TwelveDatabasesScrollInAWindowAsTallAsTheScreenAllows) {
    addNumbered(12);
    std::vector<std::string> firstShown;
    int step = 0;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        firstShown.push_back(c.rowText(16).substr(7, 13));
        EXPECT_EQ(c.cell(6, 24).character, 0xDC) << "bottom frame on the last row";
        if (step == 1) {
            EXPECT_EQ(c.rowText(23).substr(7, 13), "Database DB08") << "highlight kept visible";
            EXPECT_EQ(c.cell(7, 23).attribute, 0x70);
        }
        const KeyCode keys[] = {key::kPageDown, key::kDown, key::kPageDown, key::kPageUp, key::kEnter};
        c.pushKey(keys[step++]);
    });
    DatabaseChoice choice = select({});
    ASSERT_EQ(firstShown.size(), 5u);
    EXPECT_EQ(firstShown[0], "Database DB00");
    EXPECT_EQ(firstShown[1], "Database DB01") << "PgDn moved 8 down, to entry 8";
    EXPECT_EQ(firstShown[2], "Database DB02");
    EXPECT_EQ(firstShown[3], "Database DB04") << "to the last entry";
    EXPECT_EQ(firstShown[4], "Database DB03");
    EXPECT_EQ(choice.name, "Database DB03");
}

TEST_F(SelectionTest, ADatabaseThatCannotBeOpenedIsReportedAndTheChoiceGoesOn) {
    databases->add("GOOD", "Good disc", FakeDatabase{2});
    databases->add("LOST", "Lost disc", FakeDatabase{2}, 2, false);
    databases->add("ODD", "Odd disc", FakeDatabase{2}, 9);
    std::vector<std::string> messages;
    int step = 0;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        messages.push_back(c.rowText(13).substr(7, 66));
        const KeyCode keys[] = {key::kDown, key::kEnter, ' ',      key::kDown, key::kEnter,
                                ' ',        key::kUp,    key::kUp, key::kEnter};
        c.pushKey(keys[step++]);
    });
    DatabaseChoice choice = select({});
    ASSERT_TRUE(choice.source);
    EXPECT_EQ(choice.name, "Good disc");
    ASSERT_GE(messages.size(), 7u);
    EXPECT_EQ(messages[2].substr(0, 42), "cannot open Lost disc: LOST.BIF is missing");
    EXPECT_EQ(messages[3].substr(4, 20), "Select a database to") << "headings back after the key";
    EXPECT_EQ(messages[5].substr(0, 47), "cannot open Odd disc: unknown database format 9");
}

TEST_F(SelectionTest, ALongTitleIsShortenedSoTheReasonStaysInView) {
    databases->add("LOST", "Business and residential listings of the western states (1995)", FakeDatabase{2}, 2, false);
    std::vector<std::string> messages;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        messages.push_back(c.rowText(13).substr(7, 66));
        const KeyCode keys[] = {' ', key::kF10, 'y'};
        c.pushKey(keys[messages.size() - 1]);
    });
    select({});
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "cannot open Business and residential listi...: LOST.BIF is missing");
}

TEST_F(SelectionTest, ASingleDatabaseThatCannotBeOpenedOffersTheWindow) {
    databases->add("LOST", "Lost disc", FakeDatabase{2}, 2, false);
    DatabaseChoice choice = select({' ', key::kF10, 'y'});
    EXPECT_EQ(choice.outcome, DatabaseChoice::Outcome::Left);
}

TEST_F(SelectionTest, TooLittleMemoryEndsTheProgramWithAMessage) {
    databases->add("ONLY", "The only one", FakeDatabase{4});
    EXPECT_EXIT(
        {
            const MemoryFigures figures = memoryStatistics();
            allocate(figures.available - kMemoryToLoadDatabase + 1);
            auto catalog = databases->catalog();
            selectDatabase(*session.screen, *catalog, "");
        },
        ::testing::ExitedWithCode(1), "ERROR: NOT ENOUGH MEMORY AVAILABLE TO LOAD DATABASE");
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// A real database with a file of its format missing is refused at open, and
// the selection says which file and what is wrong, then lets the user choose
// again.
TEST_F(SelectionTest, ADamagedDatabaseIsReportedWithItsFile) {
    namespace fs = std::filesystem;
    const fs::path disc = directory / "real";
    fs::create_directories(disc);
    struct Copy {
        const char* from;
        const char* to;
        const char* title;
        const char* left;  // the file not copied
    } copies[] = {{"fmt1/FMT1", "GOOD", "Good disc", ""}, {"fmt2/FMT2", "LOST", "Lost disc", ".STR"}};
    for (const Copy& copy : copies) {
        const fs::path source = fs::path(VX_FIXTURES_DIR) / copy.from;
        for (const auto& entry : fs::directory_iterator(source.parent_path())) {
            const std::string name = entry.path().filename().string();
            const std::string base = source.filename().string();
            if (name.rfind(base + ".", 0) != 0 || name == base + ".zkt" || name == base + copy.left) continue;
            fs::copy_file(entry.path(), disc / (copy.to + name.substr(base.size())));
        }
        std::ofstream(disc / (std::string(copy.to) + ".zkt")) << copy.title << "\r\n"
                                                              << (copy.to[0] == 'G' ? 1 : 2) << "\r\n";
    }
    test::DriveEnvironment drives("E=" + disc.string(), std::string("E"));
    DatabaseCatalog catalog;
    ASSERT_EQ(catalog.scan(), 2);
    std::vector<std::string> messages;
    int step = 0;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        messages.push_back(c.rowText(13).substr(7, 66));
        const KeyCode keys[] = {key::kDown, key::kEnter, ' ', key::kUp, key::kEnter};
        c.pushKey(keys[step++]);
    });
    DatabaseChoice choice = selectDatabase(*session.screen, catalog, "");
    ASSERT_TRUE(choice.source);
    EXPECT_EQ(choice.name, "Good disc");
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[2].substr(0, 42), "cannot open Lost disc: LOST.STR is missing");
}

}  // namespace
}  // namespace vx::test
