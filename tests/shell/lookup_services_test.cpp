// The search screen with the real pick lists, history and help installed,
// on the headless console: the keys of the form reach them and their
// results land in the form.
#include "shell/lookup_services.h"

#include "base/data_files.h"
#include "shell/search_fixture.h"
#include "shell/search_history.h"

namespace vx::test {
namespace {

class LookupServicesTest : public SearchScreenTest {
public:
    void SetUp() override {
        SearchScreenTest::SetUp();
        resetSearchHistory();
        forgetMissingDataFiles();
        writeFile("state.asc", "\"NJ\",\"NEW JERSEY\"\n\"NY\",\"NEW YORK\"\n\"PA\",\"PENNSYLVANIA\"\n");
        writeFile("province.asc", "\"ON\",\"ONTARIO\"\n\"QC\",\"QUEBEC\"\n");
        writeFile("area.asc", "\"212\",\"NY - NEW YORK CITY (MANHATTAN)\"\n\"518\",\"NY - ALBANY\"\n");
        writeFile("carea.asc", "\"416\",\"ON - TORONTO\"\n");
        writeFile("sic.asc",
                  "\"58\",\"EATING AND DRINKING PLACES\"\n\"5812\",\"EATING PLACES\"\n"
                  "\"5813\",\"DRINKING PLACES\"\n");
        writeFile("vorlaxen.hlp", "//HELP\nThe keys.\n//ALTF1\nSearching.\n//ALTF10\nTerminals.\n//F6\nPick lists.\n");
        session.lookupTables = loadLookupTables(session.programDirectory);
        services = ScreenServices{};
        installLookupServices(services, session.lookupTables, session.programDirectory);
    }
    void TearDown() override {
        releaseSearchHistory();
        SearchScreenTest::TearDown();
    }

    void startOn(std::uint8_t type = 2) {
        databases->add("DB", "Lookup test database", FakeDatabase{30, type});
        start();
    }
    // One pass whose key opens a dialog, with the keys the dialog reads
    // after it; what the dialog shows is looked at when it waits for more.
    void pressInto(KeyCode key, std::initializer_list<KeyCode> dialogKeys, std::function<void()> whenOpen = {}) {
        console->pushKey(key);
        console->pushKeys(dialogKeys);
        bool looked = false;
        console->whenWaiting([&](platform::HeadlessConsole& c) {
            ASSERT_FALSE(looked) << "the dialog waited twice";
            looked = true;
            if (whenOpen) whenOpen();
            c.pushKey(key::kEscape);
        });
        screen->runPass();
        console->whenWaiting(nullptr);
    }
    void toRow(FormRow row) {
        while (session.form->current() != row) press({key::kDown});
    }
    std::string fieldText(FormRow row) { return session.form->rowText(row); }
};

TEST_F(LookupServicesTest, F6OnTheStateRowPicksTheCodeWithoutChangingTheForm) {
    startOn();
    press({key::kEnter});  // a search: the form no longer counts as changed
    toRow(FormRow::State);
    pressInto(key::kF6, {'y', 'o', 'r', 'k', key::kEnter});
    EXPECT_EQ(fieldText(FormRow::State), "NY");
    EXPECT_EQ(text(11, 4, 2), "NY");  // the State row is on screen row 4
    EXPECT_FALSE(screen->focus().formChanged());
    EXPECT_FALSE(shows("NEW YORK")) << "the pick list's window is gone";

    // Esc in the list leaves the field as it was.
    pressInto(key::kCtrlRight, {key::kDown, key::kEscape});
    EXPECT_EQ(fieldText(FormRow::State), "NY");
}

TEST_F(LookupServicesTest, EachRowOffersItsTableAndProvincesAndCanadianCodesOnTypeFive) {
    struct Case {
        std::uint8_t type;
        FormRow row;
        const char* firstEntry;
    };
    const Case cases[] = {{2, FormRow::State, "NJ     NEW JERSEY"},
                          {2, FormRow::Phone, "212    NY - NEW YORK CITY (MANHATTAN)"},
                          {2, FormRow::Sic, "58     EATING AND DRINKING PLACES"},
                          {5, FormRow::State, "ON     ONTARIO"},
                          {5, FormRow::Phone, "416    ON - TORONTO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstEntry);
        TearDown();
        SetUp();
        startOn(c.type);
        toRow(c.row);
        std::string seen;
        pressInto(key::kF6, {}, [&] { seen = text(5, 8, 40); });
        EXPECT_EQ(seen.substr(0, std::string_view(c.firstEntry).size()), c.firstEntry);
    }
}

TEST_F(LookupServicesTest, TheSicRowKeepsTypedDigitsAndF6NarrowsItsListAsYouType) {
    startOn();
    toRow(FormRow::Sic);
    type("58");
    EXPECT_EQ(fieldText(FormRow::Sic), "58");
    EXPECT_FALSE(shows("EATING")) << "typing opens no pick list";
    EXPECT_TRUE(screen->focus().formChanged());

    std::string title, count, firstLine;
    pressInto(key::kF6, {'5', '8', '1'}, [&] {
        title = text(5, 5, 11);
        count = text(67, 19, 10);
        firstLine = text(5, 8, 30);
    });
    EXPECT_EQ(title, " SIC Codes ");
    EXPECT_EQ(count, " 2 of 3 \xDC\xBA");
    EXPECT_EQ(firstLine, "5812   EATING PLACES          ") << "narrowed before any Enter";
    EXPECT_EQ(fieldText(FormRow::Sic), "58") << "Esc leaves the row as it was";

    // Description words find a code; Enter takes it at once.
    pressInto(key::kF6, {'d', 'r', 'i', 'n', 'k', key::kDown, key::kEnter});
    EXPECT_EQ(fieldText(FormRow::Sic), "5813");
}

TEST_F(LookupServicesTest, HelpKeysShowTheirTopicsAndEscPutsTheScreenBack) {
    startOn();
    const std::string before = wholeScreen();
    struct Case {
        KeyCode key;
        const char* firstLine;
    };
    for (const Case& c :
         {Case{key::kF1, "The keys."}, Case{key::kAltF1, "Searching."}, Case{key::kAltF10, "Terminals."}}) {
        SCOPED_TRACE(c.firstLine);
        std::string shown, afterF6;
        console->pushKey(c.key);
        int waits = 0;
        console->whenWaiting([&](platform::HeadlessConsole& con) {
            if (++waits == 1) {
                shown = text(3, 5, 20);
                con.pushKey(key::kF6);
            } else {
                afterF6 = text(3, 5, 20);
                con.pushKey(key::kEscape);
            }
        });
        screen->runPass();
        console->whenWaiting(nullptr);
        EXPECT_EQ(shown.substr(0, std::string_view(c.firstLine).size()), c.firstLine);
        EXPECT_EQ(afterF6.substr(0, 11), "Pick lists.");
        EXPECT_FALSE(shows("For detailed help"));
    }
    EXPECT_EQ(wholeScreen(), before);
}

TEST_F(LookupServicesTest, SearchesGoIntoTheHistoryAndComeBackByRowOrWhole) {
    startOn();
    type("SMITH");
    toRow(FormRow::State);
    type("NY");
    press({key::kEnter});
    press({key::kEscape});
    EXPECT_EQ(fieldText(FormRow::Name), "");
    type("JONES");
    press({key::kEnter});
    ASSERT_EQ(searchHistory().count(), 2u);
    EXPECT_STREQ(searchHistory().entry(0).name, "SMITH");
    EXPECT_STREQ(searchHistory().entry(1).name, "JONES");

    // PgUp on the Name row passes over JONES (the field holds it).
    press({key::kPageUp});
    EXPECT_EQ(fieldText(FormRow::Name), "SMITH");
    EXPECT_EQ(fieldText(FormRow::State), "");
    EXPECT_FALSE(screen->focus().formChanged());

    // Ctrl-PgDn goes on from SMITH to the newer JONES, all rows at once;
    // Ctrl-PgUp then back to SMITH with its state.
    press({key::kCtrlPageDown});
    EXPECT_EQ(fieldText(FormRow::Name), "JONES");
    press({key::kCtrlPageUp});
    EXPECT_EQ(fieldText(FormRow::Name), "SMITH");
    EXPECT_EQ(fieldText(FormRow::State), "NY");
    EXPECT_EQ(text(11, 4, 2), "NY");  // the State row is on screen row 4
}

TEST_F(LookupServicesTest, WithoutTheFilesThePickListsAndHelpAreEmpty) {
    std::filesystem::remove(directory / "state.asc");
    std::filesystem::remove(directory / "vorlaxen.hlp");
    session.lookupTables = loadLookupTables(session.programDirectory);
    startOn();
    toRow(FormRow::State);
    std::string firstLine;
    pressInto(key::kF6, {key::kEnter}, [&] { firstLine = text(5, 8, 70); });
    EXPECT_EQ(fieldText(FormRow::State), "");
    pressInto(key::kF1, {}, [&] { firstLine = text(3, 5, 74); });
    EXPECT_EQ(firstLine, std::string(74, ' '));
    EXPECT_EQ(missingDataFiles(),
              (std::vector<std::string>{(directory / "state.asc").string(), (directory / "vorlaxen.hlp").string()}));
}

}  // namespace
}  // namespace vx::test
