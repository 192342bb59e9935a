// Every row of the search screen's three key tables: the key, the state
// before it, and what must hold after it.
#include <algorithm>
#include <functional>

#include "output/tag_set.h"
#include "shell/search_fixture.h"

namespace vx::test {
namespace {

struct KeyCase {
    const char* name;
    Focus focus;
    KeyCode key;
    std::function<void(SearchScreenTest&)> before;
    std::function<void(SearchScreenTest&)> check;
    int listings = 30;
    std::uint8_t type = 2;
};

// Names the case in test output instead of its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class KeyRowTest : public SearchScreenTest, public ::testing::WithParamInterface<KeyCase> {
public:
    void run() {
        const KeyCase& c = GetParam();
        databases->add("DB", "Key test database", FakeDatabase{c.listings, c.type});
        start();
        if (c.focus == Focus::List) {
            press({key::kEnter, key::kTab});
            idlePass();
        }
        if (c.before) c.before(*this);
        press({c.key});
        c.check(*this);
    }
    SearchForm& form() { return *session.form; }
    ResultRing& ring() { return *session.ring; }
};

TEST_P(KeyRowTest, DoesWhatItsRowSays) { run(); }

std::string caseName(const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

const Focus F = Focus::Form;
const Focus L = Focus::List;

const KeyCase kFormCases[] =
    {
        {"UpWrapsToTheLastRow", F, key::kUp, nullptr,
         [](SearchScreenTest& t) { EXPECT_EQ(t.session.form->currentRow(), 7u); }},
        {"UpSkipsUnusedRowsOfAFormatOneSource", F, key::kUp, nullptr,
         [](SearchScreenTest& t) { EXPECT_EQ(t.session.form->currentRow(), 5u); }, 30, 1},
        {"DownWrapsToTheFirstRow", F, key::kDown, [](SearchScreenTest& t) { t.press({key::kUp}); },
         [](SearchScreenTest& t) { EXPECT_EQ(t.session.form->currentRow(), 0u); }},
        {"PgUpRecallsAnOlderLine", F, key::kPageUp, nullptr,
         [](SearchScreenTest& t) { EXPECT_EQ(t.lastCall(), "line older"); }},
        {"PgDnRecallsANewerLine", F, key::kPageDown, nullptr,
         [](SearchScreenTest& t) { EXPECT_EQ(t.lastCall(), "line newer"); }},
        {"CtrlPgUpRecallsAnOlderQuery", F, key::kCtrlPageUp, nullptr,
         [](SearchScreenTest& t) { EXPECT_EQ(t.lastCall(), "query older"); }},
        {"CtrlPgDnRecallsANewerQuery", F, key::kCtrlPageDown, nullptr,
         [](SearchScreenTest& t) { EXPECT_EQ(t.lastCall(), "query newer"); }},
        {"F6PicksForTheStateRowWithoutChangingTheForm", F, key::kF6,
         [](SearchScreenTest& t) {
    t.press({key::kDown, key::kDown, key::kEnter});  // a search clears formChanged
    t.log.pickAnswer = "PA";
         },
         [](SearchScreenTest& t) {
    EXPECT_EQ(t.lastCall(), "pick 1 ''");
    EXPECT_EQ(t.session.form->rowText(FormRow::State), "PA");
    EXPECT_FALSE(t.screen->focus().formChanged());
    EXPECT_EQ(t.console->cell(0, 1).attribute, 0x09) << "frames redrawn";
        }},
              {"CtrlRightPicksForTheTelephoneRow", F, key::kCtrlRight,
               [](SearchScreenTest& t) {
    for (int i = 0; i < 5; ++i) t.press({key::kDown});
    t.log.pickAnswer = "814";
               },
               [](SearchScreenTest& t) {
    EXPECT_EQ(t.lastCall(), "pick 3 ''");
    EXPECT_EQ(t.session.form->rowText(FormRow::Phone), "814");
              }},
              {"F6OnARowWithoutTableDoesNothing", F, key::kF6, nullptr,
               [](SearchScreenTest& t) { EXPECT_TRUE(t.log.calls.empty()); }},
              {"EscClearsUnlockedRowsAndKeepsLockedOnes", F, key::kEscape,
               [](SearchScreenTest& t) {
    t.type("SMITH");
    t.press({key::kCtrlEnter, key::kDown});
    t.type("ERIE");
    t.press({key::kEnter});
               },
               [](SearchScreenTest& t) {
    EXPECT_EQ(t.session.form->rowText(FormRow::Name), "SMITH");
    EXPECT_EQ(t.session.form->rowText(FormRow::City), "");
    EXPECT_EQ(t.session.form->currentRow(), 0u);
    EXPECT_TRUE(t.screen->focus().formChanged());
              }},
              {"TabFromAChangedFormSearchesAndGoesToTheList", F, key::kTab, [](SearchScreenTest& t) { t.type("NAME"); },
               [](SearchScreenTest& t) {
    EXPECT_EQ(t.screen->focus().current(), Focus::List);
    EXPECT_EQ(t.source().calls.start, 1);
    EXPECT_EQ(t.listLine(1), "NAME0000");
    EXPECT_EQ(t.console->cell(0, 11).attribute, 0x09);
    EXPECT_EQ(t.console->cell(0, 1).attribute, 0x01);
               }},
    {"ShiftTabFromAnUnchangedFormOnlyMovesTheFocus", F, key::kShiftTab,
     [](SearchScreenTest& t) { t.press({key::kEnter}); },
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.screen->focus().current(), Focus::List);
    EXPECT_EQ(t.source().calls.start, 1) << "only the Enter searched";
     }},
    {"CtrlEnterLocksTheRow", F, key::kCtrlEnter, nullptr,
     [](SearchScreenTest& t) {
    EXPECT_TRUE(t.session.form->row(FormRow::Name).locked);
    t.idlePass();
    EXPECT_EQ(t.console->cell(1, 2).attribute, 0x0C) << "current and locked";
    t.press({key::kDown});
    EXPECT_EQ(t.console->cell(1, 2).attribute, 0x04) << "locked";
     }},
    };

INSTANTIATE_TEST_SUITE_P(FormFocus, KeyRowTest, ::testing::ValuesIn(kFormCases), caseName);

const KeyCase kListCases[] =
    {
        {"DownMovesTheHighlight", L, key::kDown, nullptr,
         [](SearchScreenTest& t) {
    t.idlePass();
    EXPECT_EQ(t.highlightedLine(), 2);
         }},
        {"UpMovesTheHighlightBack", L, key::kUp,
         [](SearchScreenTest& t) {
    t.press({key::kDown, key::kDown});
         },
         [](SearchScreenTest& t) {
    t.idlePass();
    EXPECT_EQ(t.highlightedLine(), 2);
        }},
    {"UpOnTheFirstLineOfTheFirstPageChangesNothing", L, key::kUp, nullptr,
     [](SearchScreenTest& t) {
    t.idlePass();
    EXPECT_EQ(t.highlightedLine(), 1);
    EXPECT_EQ(t.listLine(1), "NAME0000");
     }},
    {"DownOnTheLastLineScrolls", L, key::kDown,
     [](SearchScreenTest& t) {
    for (int i = 0; i < 11; ++i) t.press({key::kDown});
     },
     [](SearchScreenTest& t) {
    t.idlePass();
    EXPECT_EQ(t.listLine(1), "NAME0001");
    EXPECT_EQ(t.listLine(12), "NAME0012");
    EXPECT_EQ(t.highlightedLine(), 12);
    }},
    {"PgDnShowsTheNextPage", L, key::kPageDown, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.listLine(1), "NAME0012"); }},
    {"PgUpShowsThePreviousPage", L, key::kPageUp,
     [](SearchScreenTest& t) {
    t.press({key::kPageDown, key::kPageDown});
     },
     [](SearchScreenTest& t) { EXPECT_EQ(t.listLine(1), "NAME0012"); }},
    {"SpaceTagsAndMovesDown", L, key::kSpace, nullptr,
     [](SearchScreenTest& t) {
    t.idlePass();
    EXPECT_EQ(t.session.tags->count(), 1u);
    EXPECT_EQ(t.console->cell(1, 12).character, 0x10);
    EXPECT_EQ(t.console->cell(1, 12).attribute, 0x0C) << "plain line with its mark";
    EXPECT_EQ(t.highlightedLine(), 2);
     }},
    {"SpaceOnTheLastLineTagsAndScrolls", L, key::kSpace,
     [](SearchScreenTest& t) {
    for (int i = 0; i < 11; ++i) t.press({key::kDown});
     },
     [](SearchScreenTest& t) {
    t.idlePass();
    EXPECT_EQ(t.session.tags->count(), 1u);
    EXPECT_EQ(t.listLine(1), "NAME0001");
    EXPECT_EQ(t.console->cell(1, 22).character, 0x10) << "NAME0011, now on line 11";
    }},
    {"F2DialsTheHighlightedListing", L, key::kF2,
     [](SearchScreenTest& t) {
    t.press({key::kDown});
    t.idlePass();
     },
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.lastCall(), "dial NAME0001");
    EXPECT_EQ(t.console->cell(0, 11).attribute, 0x09);
    }},
    {"F5BrowsesTheStreet", L, key::kF5, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.source().lastKind, SearchKind::BrowseStreet); }},
    {"CtrlF5BrowsesTheNames", L, key::kCtrlF5, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.source().lastKind, SearchKind::BrowseFromName); }},
    {"AltF5BrowsesThePhoneNumbers", L, key::kAltF5, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.source().lastKind, SearchKind::BrowsePhone); }},
    {"AltF4ClearsTheTags", L, key::kAltF4,
     [](SearchScreenTest& t) {
    t.press({key::kSpace, key::kSpace});
     },
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.session.tags->count(), 0u);
    EXPECT_EQ(t.console->cell(1, 12).character, ' ');
    EXPECT_EQ(t.console->cell(1, 13).character, ' ');
    }},
    {"CtrlHomeClearsTheTags", L, key::kCtrlHome, [](SearchScreenTest& t) { t.press({key::kSpace}); },
     [](SearchScreenTest& t) { EXPECT_EQ(t.session.tags->count(), 0u); }},
    {"TabGoesBackToTheForm", L, key::kTab, nullptr,
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.screen->focus().current(), Focus::Form);
    EXPECT_EQ(t.highlightedLine(), 0) << "the line is drawn plain";
    EXPECT_EQ(t.text(41, 2, 8), "        ") << "record view cleared";
    EXPECT_EQ(t.console->cell(0, 1).attribute, 0x09);
     }},
    {"ShiftTabGoesBackToTheForm", L, key::kShiftTab, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.screen->focus().current(), Focus::Form); }},
    {"EscGoesBackToTheForm", L, key::kEscape, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.screen->focus().current(), Focus::Form); }},
    };

INSTANTIATE_TEST_SUITE_P(ListFocus, KeyRowTest, ::testing::ValuesIn(kListCases), caseName);

const KeyCase kBothCases[] =
    {
        {"EnterSearchesFromTheForm", F, key::kEnter, nullptr,
         [](SearchScreenTest& t) {
    EXPECT_EQ(t.source().calls.start, 1);
    EXPECT_EQ(t.screen->focus().current(), Focus::Form);
    EXPECT_EQ(t.lastCall(), "history ");
         }},
        {"EnterSearchesFromTheList", L, key::kEnter, nullptr,
         [](SearchScreenTest& t) {
    EXPECT_EQ(t.source().calls.start, 2);
    EXPECT_EQ(t.screen->focus().current(), Focus::List);
         }},
              {"F1ShowsTheHelp", F, key::kF1, nullptr,
               [](SearchScreenTest& t) { EXPECT_EQ(t.lastCall(), "help HELP"); }},
              {"AltF1ShowsItsHelp", L, key::kAltF1, nullptr,
               [](SearchScreenTest& t) {
    EXPECT_EQ(t.lastCall(), "help ALTF1");
    EXPECT_EQ(t.console->cell(0, 11).attribute, 0x09) << "list frame back in focus";
               }},
    {"AltF10ShowsItsHelp", F, key::kAltF10, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.lastCall(), "help ALTF10"); }},
    {"F3OutputsWhenChosenAndReturnsToTheForm", L, key::kF3, [](SearchScreenTest& t) { t.log.outputChosen = true; },
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.lastCall(), "output NAME0000");
    EXPECT_EQ(t.screen->focus().current(), Focus::Form);
    EXPECT_TRUE(t.screen->focus().formChanged());
     }},
    {"F3CancelledOutputsNothing", F, key::kF3, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.lastCall(), "output dialog"); }},
    {"AltF3Counts", L, key::kAltF3, nullptr,
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.lastCall(), "count ");
    EXPECT_EQ(t.screen->focus().current(), Focus::Form);
     }},
    {"F4ListsTheTaggedListings", L, key::kF4,
     [](SearchScreenTest& t) {
    t.press({key::kDown, key::kSpace, key::kSpace});
     },
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.screen->listed().source(), t.session.tags.get());
    EXPECT_EQ(t.listLine(1), "NAME0001");
    EXPECT_EQ(t.listLine(2), "NAME0002");
    EXPECT_EQ(t.text(2, 14, 8), "        ") << "two lines only";
    }},
    {"F4WithoutTagsDoesNothing", L, key::kF4, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.screen->listed().source(), t.session.currentSource.get()); }},
    {"F7StepsTheDisplayMode", F, key::kF7, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.session.listDisplayMode, 1); }},
    {"F7AfterModeFourIsModeZero", L, key::kF7,
     [](SearchScreenTest& t) {
    t.press({key::kF7, key::kF7, key::kF7, key::kF7});
     },
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.session.listDisplayMode, 0);
    EXPECT_EQ(t.listLine(1), "NAME0000");
    }},
    // The database stays open until another is chosen, so that Esc in the
    // selection can go back to it.
    {"F9ClosesTheDatabaseForANewSelection", L, key::kF9, nullptr,
     [](SearchScreenTest& t) {
    EXPECT_TRUE(t.screen->changeRequested());
    t.idlePass();  // the selection: one database, opened at once
    EXPECT_TRUE(t.session.currentSource);
    EXPECT_EQ(t.screen->focus().current(), Focus::Form);
    EXPECT_TRUE(t.screen->focus().formChanged());
     }},
    {"F10AnsweredYesEnds", F, key::kF10,
     [](SearchScreenTest& t) { t.console->whenWaiting([](platform::HeadlessConsole& c) { c.pushKey('y'); }); },
     [](SearchScreenTest& t) { EXPECT_TRUE(t.screen->exitRequested()); }},
    {"F10AnsweredNoGoesOn", L, key::kF10,
     [](SearchScreenTest& t) { t.console->whenWaiting([](platform::HeadlessConsole& c) { c.pushKey('n'); }); },
     [](SearchScreenTest& t) {
    EXPECT_FALSE(t.screen->exitRequested());
    EXPECT_EQ(t.console->cell(0, 11).attribute, 0x09);
     }},
    {"AltF2OpensTheModemSettings", F, key::kAltF2, nullptr,
     [](SearchScreenTest& t) { EXPECT_EQ(t.lastCall(), "modem dialog"); }},
    {"AltF9GivesTallerListAndTheFormTheFocus", L, key::kAltF9, nullptr,
     [](SearchScreenTest& t) {
    EXPECT_EQ(t.console->rows(), 50);
    EXPECT_EQ(t.session.ring->listLines(), 37u);
    EXPECT_EQ(t.screen->focus().current(), Focus::Form);
    EXPECT_TRUE(t.screen->focus().formChanged());
    t.press({key::kTab});
    EXPECT_EQ(t.text(2, 48, 8), "NAME0036") << "37 lines";
    t.press({key::kAltF9});
    EXPECT_EQ(t.console->rows(), 25);
    EXPECT_EQ(t.session.ring->listLines(), 12u);
     },
     100},
    };

INSTANTIATE_TEST_SUITE_P(BothFocuses, KeyRowTest, ::testing::ValuesIn(kBothCases), caseName);

TEST(KeyHelp, EveryDocumentedRowWithItsStandIn) {
    const std::vector<std::string> list = keyHelpLines(listKeys());
    EXPECT_EQ(list.size(), listKeys().size());
    EXPECT_EQ(list[0], "Up  previous line (scrolls at the top)");
    EXPECT_NE(std::find(list.begin(), list.end(), "Alt-F5 (Alt-5)  browse the telephone numbers around the listing"),
              list.end());
    const std::vector<std::string> common = keyHelpLines(commonKeys());
    EXPECT_EQ(common.size(), commonKeys().size() - 3) << "the hidden sequence has no help line";
}

TEST(KeyTables, NoKeyTwiceInATableAndNoneInBothAFocusAndTheCommonTable) {
    for (KeyTable focus : {formKeys(), listKeys()}) {
        for (std::size_t i = 0; i < focus.size(); ++i) {
            for (std::size_t j = i + 1; j < focus.size(); ++j) EXPECT_NE(focus[i].key, focus[j].key);
            EXPECT_EQ(findCommand(commonKeys(), focus[i].key), nullptr) << focus[i].help;
        }
    }
}

}  // namespace
}  // namespace vx::test
