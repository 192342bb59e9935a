// The search screen's paths beyond single keys: paging at the ends of
// small results, browses, the form's adaptation, the SIC code, the empty
// result, the hidden screen, the update notice, and which actions ask the
// source at all.
#include "base/logical_names.h"
#include "output/tag_set.h"
#include "shell/hidden_screen.h"
#include "shell/search_fixture.h"
#include "shell/update_notice.h"

namespace vx::test {
namespace {

class SearchScreenPaths : public SearchScreenTest {
public:
    void startOn(int listings, std::uint8_t type = 2, std::int32_t stamp = 0) {
        databases->add("DB", "Path test database", FakeDatabase{listings, type, stamp});
        start();
    }
    void toList() {
        press({key::kEnter, key::kTab});
        idlePass();
    }
};

TEST_F(SearchScreenPaths, FiveResultsFillFiveLinesAndGoNoFurther) {
    startOn(5);
    toList();
    EXPECT_EQ(listLine(5), "NAME0004");
    EXPECT_EQ(listLine(6), "        ");
    source().calls = {};
    press({key::kPageDown});
    EXPECT_EQ(source().calls.total(), 0) << "PgDn on a page that is not full does nothing";
    for (int i = 0; i < 8; ++i) press({key::kDown});
    idlePass();
    EXPECT_EQ(highlightedLine(), 5);
    EXPECT_EQ(listLine(1), "NAME0000");
}

TEST_F(SearchScreenPaths, TwelveResultsPageDownShowsTheSameTwelve) {
    startOn(12);
    toList();
    press({key::kPageDown});
    EXPECT_EQ(listLine(1), "NAME0000");
    EXPECT_EQ(listLine(12), "NAME0011");
    EXPECT_FALSE(shows("-= Searching =-"));
}

TEST_F(SearchScreenPaths, HeldListingsAndRedrawsNeverAskTheSource) {
    startOn(300);
    toList();
    for (int i = 0; i < 22; ++i) press({key::kPageDown});
    EXPECT_EQ(listLine(1), "NAME0264");
    source().calls = {};
    for (int i = 0; i < 10; ++i) press({key::kPageUp});
    for (int i = 0; i < 10; ++i) press({key::kPageDown});
    press({key::kF7, key::kDown, key::kUp, key::kSpace, key::kUp, key::kTab, key::kF7, key::kShiftTab});
    for (int i = 0; i < 20; ++i) idlePass();
    EXPECT_EQ(source().calls.total(), 0);
    EXPECT_EQ(listLine(1), "NAME0264");
}

TEST_F(SearchScreenPaths, BrowseFromTheEighthLineKeepsTheHighlightOnIt) {
    startOn(40);
    toList();
    for (int i = 0; i < 7; ++i) press({key::kDown});
    idlePass();
    source().firstPosition = 7;  // where a browse from NAME0007 starts
    press({key::kF5});
    idlePass();
    EXPECT_EQ(source().lastStart.name, std::string("NAME0007"));
    EXPECT_EQ(source().lastKind, SearchKind::BrowseStreet);
    EXPECT_EQ(listLine(1), "NAME0002") << "five listings before it";
    EXPECT_EQ(highlightedLine(), 6);
    EXPECT_EQ(text(42, 2, 8), "NAME0007") << "its record view";
    EXPECT_FALSE(screen->focus().formChanged());
}

// The Limit and SIC Code rows a format-1 database does not have take no
// part in its searches, and Esc empties them as it empties the others.
TEST_F(SearchScreenPaths, FormatOneSourceUsesSixRowsAndSearchesOnlyThose) {
    databases->add("A", "Business database", FakeDatabase{10, 2});
    databases->add("B", "Residential database", FakeDatabase{10, 1});
    start({key::kEnter});
    ASSERT_EQ(session.form->activeRows(), 8u);
    press({key::kUp});
    type("5812");
    EXPECT_EQ(session.form->rowText(FormRow::Sic), "5812");

    press({key::kF9});
    console->pushKeys({key::kDown, key::kEnter});
    idlePass();  // the selection, on the second database
    ASSERT_EQ(session.currentSource->type(), SourceType::Format1);
    EXPECT_EQ(session.form->activeRows(), 6u);
    EXPECT_EQ(console->cell(1, 8).attribute, 0x08) << "Limit label grey";
    EXPECT_EQ(console->cell(1, 9).attribute, 0x08) << "SIC Code label grey";
    EXPECT_EQ(text(12, 9, 5), "     ") << "its field not shown";
    press({key::kUp});
    EXPECT_EQ(session.form->currentRow(), 5u);
    session.form->setLimit(LimitChoice::Business);
    press({key::kDown, key::kEnter});
    EXPECT_EQ(std::string(source().lastStart.sicCodes), "") << "the hidden SIC row";
    EXPECT_EQ(source().lastStart.listingCode[0], 0) << "the hidden Limit row";
    EXPECT_EQ(session.form->rowText(FormRow::Sic), "5812") << "kept for a database that has the row";

    press({key::kEscape});
    EXPECT_EQ(session.form->rowText(FormRow::Sic), "");
    EXPECT_EQ(session.form->limit(), LimitChoice::All);
    EXPECT_EQ(text(12, 9, 5), "     ") << "the emptied hidden fields stay out of sight";
    EXPECT_EQ(text(12, 8, 3), "   ");
}

// Esc on the selection that F9 opened goes back to the database that was
// open, its list and tags as they were; Enter there closes it first.
TEST_F(SearchScreenPaths, EscOnTheSelectionOfF9GoesBackToTheOpenDatabase) {
    databases->add("A", "First database", FakeDatabase{30, 2});
    databases->add("B", "Second database", FakeDatabase{40, 2});
    start({key::kEnter});
    press({key::kEnter, key::kTab, key::kSpace});
    const RecordSource* before = session.currentSource.get();
    press({key::kF9});
    console->pushKeys({key::kDown, key::kEscape});
    idlePass();
    EXPECT_EQ(session.currentSource.get(), before);
    EXPECT_EQ(screen->focus().current(), Focus::List);
    EXPECT_EQ(session.tags->count(), 1u);
    EXPECT_EQ(listLine(2), "NAME0001");
    EXPECT_TRUE(shows("First database"));
    EXPECT_FALSE(shows("Select a database"));
    press({key::kF9});
    console->pushKeys({key::kDown, key::kEnter});
    idlePass();
    EXPECT_TRUE(shows("Second database"));
    EXPECT_EQ(session.tags->count(), 1u) << "the tags stay";
}

// A number typed (or pasted) in a common form goes into the Tel. No. row
// as its ten digits, without the country code's 1.
TEST_F(SearchScreenPaths, ATelephoneNumberInACommonFormGivesItsDigits) {
    startOn(5);
    for (const char* typed : {"+1 514 555 1234", "(514) 555-1234", "514.555.1234", "1-514-555-1234"}) {
        SCOPED_TRACE(typed);
        press({key::kEscape});
        for (int i = 0; i < 5; ++i) press({key::kDown});
        type(typed);
        EXPECT_EQ(session.form->rowText(FormRow::Phone), "5145551234");
        press({key::kEnter});
        EXPECT_EQ(std::string(source().lastStart.phone, 10), "5145551234");
    }
}

// c and a in the list copy the highlighted listing to the terminal's
// clipboard: its number, or all of it as one line.
TEST_F(SearchScreenPaths, CAndACopyTheHighlightedListing) {
    startOn(5);
    toList();
    press({key::kDown});
    idlePass();
    press({'c'});
    const std::string number = console->clipboard();
    EXPECT_EQ(number.size(), 12u) << number;
    press({'a'});
    EXPECT_EQ(console->clipboard().rfind("NAME0001", 0), 0u) << console->clipboard();
    EXPECT_NE(console->clipboard().find(number), std::string::npos);
}

// Home and End page through the source to the ends of the result.
TEST_F(SearchScreenPaths, HomeAndEndGoToTheEndsOfTheResult) {
    startOn(300);
    toList();
    press({key::kEnd});
    idlePass();
    EXPECT_EQ(listLine(12), "NAME0299");
    EXPECT_EQ(highlightedLine(), 12);
    EXPECT_EQ(text(42, 2, 8), "NAME0299") << "its record view";
    press({key::kHome});
    idlePass();
    EXPECT_EQ(listLine(1), "NAME0000");
    EXPECT_EQ(highlightedLine(), 1);
    press({key::kEnd});
    press({key::kEnd});  // again at the end: stays
    idlePass();
    EXPECT_EQ(listLine(12), "NAME0299");
}

// q in the list and Ctrl-C anywhere ask the exit question, as F10 does.
TEST_F(SearchScreenPaths, QInTheListAndCtrlCAskTheExitQuestion) {
    startOn(20);
    toList();
    console->pushKeys({'q', 'n'});
    EXPECT_TRUE(screen->runPass());
    EXPECT_FALSE(screen->exitRequested());
    press({key::kTab});
    console->pushKeys({'q'});
    screen->runPass();
    EXPECT_EQ(session.form->rowText(FormRow::Name), "Q") << "q in a text field is typed";
    console->pushKeys({key::kCtrlC, 'y'});
    EXPECT_FALSE(screen->runPass());
    EXPECT_TRUE(screen->exitRequested());
}

// A resized window: the screen takes its size at the next pass, the list
// shows its height less 13 lines (filled from the source when it grew) and
// the title and panel span the width.
TEST_F(SearchScreenPaths, AResizedWindowIsLaidOutAgain) {
    startOn(100);
    toList();
    console->resizeWindow(120, 40);
    idlePass();
    EXPECT_EQ(session.ring->listLines(), 27u);
    EXPECT_EQ(listLine(27), "NAME0026");
    EXPECT_EQ(text(113, 0, 7), "F1=Help");
    EXPECT_EQ(text(119, 1, 1), "\xBA") << "the panel reaches the right edge";
    EXPECT_EQ(text(0, 39, 2), "\xBA\xDC");
    const std::string bottomRight = text(60, 39, 60);
    EXPECT_NE(bottomRight.find(" 1-27"), std::string::npos) << "the position on the wider frame";
    EXPECT_EQ(bottomRight.substr(58), " \xBA") << "up to its right corner";
    EXPECT_EQ(text(42, 2, 8), "NAME0000") << "the record view drawn again";
    console->resizeWindow(80, 24);
    idlePass();
    EXPECT_EQ(session.ring->listLines(), 11u);
    EXPECT_EQ(listLine(11), "NAME0010");
    EXPECT_EQ(text(0, 23, 2), "\xBA\xDC");
    console->resizeWindow(60, 20);  // too small: kept as it is
    idlePass();
    EXPECT_EQ(console->rows(), 24);

    // Where the height cannot switch, Alt-F9 says so and keeps the list.
    console->setToggleable(false);
    press({key::kAltF9});
    EXPECT_TRUE(shows("The window sets the screen's height:"));
    EXPECT_EQ(listLine(11), "NAME0010");
}

// A search that met damage lists what it found and says so on the list
// box's bottom line, until a search that meets none.
TEST_F(SearchScreenPaths, DamageMetByTheSearchIsNoticedUnderTheList) {
    FakeDatabase damagedDatabase{5};
    damagedDatabase.damaged = true;
    databases->add("DB", "Damaged database", damagedDatabase);
    start();
    toList();
    EXPECT_EQ(listLine(1), "NAME0000");
    const std::string notice = " the database looks damaged ";
    const auto [x, y] = console->find(notice);
    EXPECT_EQ(y, console->rows() - 1) << "on the list box's bottom line";
    EXPECT_EQ(x, (80 - static_cast<int>(notice.size())) / 2);
    EXPECT_EQ(console->cell(x + 1, y).attribute, 0x0C);
    press({key::kPageDown});
    EXPECT_TRUE(shows(notice)) << "every page of the search";

    source().damaged = false;
    press({key::kTab});
    type("NAME");
    press({key::kEnter});
    EXPECT_EQ(listLine(1), "NAME0000");
    EXPECT_FALSE(shows("damaged"));
    EXPECT_EQ(text(x, y, 3), std::string(3, '\xDC')) << "the frame is whole again";
}

TEST_F(SearchScreenPaths, ProvincesAndPostCodesOnAType5Source) {
    startOn(3, 5);
    EXPECT_EQ(text(1, 4, 9), "Province:");
    EXPECT_EQ(text(1, 6, 10), "Post Code:");
    EXPECT_EQ(session.form->row(FormRow::State).table, LookupKind::Province);
    EXPECT_EQ(session.form->row(FormRow::Phone).table, LookupKind::CanadianAreaCode);
    const std::string title = "Path test database";
    EXPECT_EQ(text((80 - static_cast<int>(title.size())) / 2, 0, static_cast<int>(title.size())), title);
    EXPECT_EQ(console->cell(40 - static_cast<int>(title.size()) / 2, 0).attribute, 0x0F);
}

// The listings' codes are 5812,58,1581: a completion from them would turn
// 58 into 5812 and the next search would find fewer.
TEST_F(SearchScreenPaths, ATypedSicPrefixStaysAsTypedAndSearchesTheSameEveryTime) {
    startOn(3);
    for (int i = 0; i < 7; ++i) press({key::kDown});
    type("5a8");
    EXPECT_EQ(session.form->rowText(FormRow::Sic), "58") << "digits only; the letter is refused";
    EXPECT_TRUE(log.calls.empty()) << "typing opens no pick list";
    for (int search = 1; search <= 2; ++search) {
        SCOPED_TRACE(search);
        press({key::kEnter});
        EXPECT_EQ(std::string(source().lastStart.sicCodes), "58");
        EXPECT_EQ(session.form->rowText(FormRow::Sic), "58");
    }
    log.pickAnswer = "5813";
    press({key::kF6});
    EXPECT_EQ(lastCall(), "pick 5 ''") << "F6 opens the SIC pick list";
    EXPECT_EQ(session.form->rowText(FormRow::Sic), "5813");
}

TEST_F(SearchScreenPaths, AnEmptyResultSaysSo) {
    startOn(0);
    press({key::kEnter});
    EXPECT_EQ(text(2, 12, 31), "-= No matching records found =-");
    EXPECT_EQ(console->cell(2, 12).attribute, 0x0A);
    press({key::kTab, key::kSpace, key::kDown, key::kF5, key::kPageDown, key::kPageUp});
    idlePass();
    EXPECT_EQ(session.tags->count(), 0u);
    EXPECT_EQ(source().calls.start, 1) << "no browse from an empty page";
}

TEST_F(SearchScreenPaths, TheHiddenSequenceOnlyInOrder) {
    startOn(3);
    const std::string before = wholeScreen();
    bool shown = false;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        shown = c.rowText(5).substr(33, 12) == hiddenTitle();
        EXPECT_EQ(c.rowText(3).substr(26, 26), hiddenCredit());
        c.pushKey(' ');
    });
    press({key::kAltZ, key::kAltY, key::kUp, key::kAltX});
    EXPECT_FALSE(shown);
    press({key::kAltZ, key::kAltY, key::kAltX});
    EXPECT_TRUE(shown);
    EXPECT_EQ(console->frequency(), 0u) << "speaker silent again";
    idlePass();
    EXPECT_EQ(wholeScreen(), before);
    EXPECT_EQ(hiddenTitle().size(), 12u);
    EXPECT_EQ(hiddenCredit().size(), 26u);
}

TEST(HiddenSequence, StateByKey) {
    EXPECT_EQ(advanceHiddenSequence(0, key::kAltZ), 1u);
    EXPECT_EQ(advanceHiddenSequence(1, key::kAltY), kSequenceComplete);
    EXPECT_EQ(advanceHiddenSequence(0, key::kAltY), 0u);
    EXPECT_NE(advanceHiddenSequence(3, key::kAltY), kSequenceComplete) << "Alt-Y twice breaks it";
    EXPECT_EQ(advanceHiddenSequence(3, key::kUp), 0u);
}

TEST_F(SearchScreenPaths, UpdateNoticeAfterThirtyIdleSecondsOnAnOldDatabase) {
    struct Case {
        std::int32_t age;
        bool noticed;
    };
    for (const Case& c : {Case{200, true}, Case{100, false}}) {
        SCOPED_TRACE(c.age);
        TearDown();
        SetUp();
        startOn(3, 2, dateStamp() - c.age);
        console->setClockStep(0);
        console->advanceClock(2990);
        idlePass();
        EXPECT_FALSE(shows("An updated version")) << "not before 30 seconds";
        console->advanceClock(20);
        idlePass();
        EXPECT_EQ(shows(" An updated version of this"), c.noticed);
        if (c.noticed) {
            EXPECT_EQ(text(47, 3, 28), " An updated version of this ");
            EXPECT_EQ(console->cell(47, 3).attribute, 0x0C);
            EXPECT_EQ(text(47, 8, 19), "     1-800-555-0147");
        }
    }
}

TEST(UpdateNotice, StampsAreComparedUnsigned) {
    EXPECT_TRUE(updateNoticeDue(10000, 10000 - 156));
    EXPECT_FALSE(updateNoticeDue(10000, 10000 - 155));
    EXPECT_FALSE(updateNoticeDue(10000, -1)) << "not a date: never due";
}

TEST_F(SearchScreenPaths, TheOtherScreenHeightBeforeAnySearchReportsNoEmptyResult) {
    startOn(3);
    press({key::kAltF9, key::kF7});
    EXPECT_FALSE(shows("No matching records found"));
    press({key::kAltF9, key::kF7});
    EXPECT_FALSE(shows("No matching records found"));
}

TEST_F(SearchScreenPaths, TaggedListingsKeepTheirListUntilItIsStartedAgain) {
    startOn(20);
    toList();
    press({key::kSpace, key::kSpace, key::kSpace, key::kF4});
    idlePass();
    EXPECT_EQ(listLine(3), "NAME0002");
    EXPECT_EQ(listLine(4), "        ");
    press({key::kSpace});  // untag NAME0000 while the tagged list is shown
    idlePass();
    EXPECT_EQ(listLine(1), "NAME0000") << "the list reads its snapshot";
    press({key::kAltF4});
    EXPECT_EQ(session.tags->count(), 0u);
    EXPECT_EQ(console->cell(1, 13).character, ' ');
    press({key::kEnter});
    EXPECT_EQ(screen->listed().source(), session.currentSource.get()) << "Enter searches the database again";
}

TEST_F(SearchScreenPaths, TheDisplayModeComesFromTheSettingsAndGoesBackAtTheEnd) {
    {
        auto settings = ProgramSettings::forProgramDirectory(session.programDirectory);
        settings->setDisplayMode(3);
    }
    startOn(3);
    EXPECT_EQ(session.listDisplayMode, 3);
    press({key::kF7, key::kF7, key::kF7});
    EXPECT_EQ(session.listDisplayMode, 1);
    screen.reset();
    releaseSession(session);
    EXPECT_EQ(ProgramSettings::forProgramDirectory(session.programDirectory)->displayMode(), 1);
}

TEST_F(SearchScreenPaths, NoDatabaseEndsTheLoopAndSaysWhereItLooked) {
    createMainScreen(session, *console);
    prepareSearchScreen(session);
    createSearchParts(session);
    session.catalog = databases->catalog();
    EXPECT_TRUE(runSearchScreen(session)) << "ended because nothing was found";
    EXPECT_FALSE(session.currentSource);

    const std::string message = noDatabaseMessage("CD");
    EXPECT_NE(message.find("no listing database"), std::string::npos);
    EXPECT_NE(message.find("(C D)"), std::string::npos);
    EXPECT_NE(message.find("VORLAXEN_DRIVES"), std::string::npos);
    EXPECT_NE(message.find("USEDRIVE"), std::string::npos);
    EXPECT_EQ(message.back(), '\n');
}

TEST_F(SearchScreenPaths, LeavingInTheSelectionEndsTheLoopWithoutThatMessage) {
    databases->add("A", "First", FakeDatabase{1});
    databases->add("B", "Second", FakeDatabase{1});
    createMainScreen(session, *console);
    prepareSearchScreen(session);
    createSearchParts(session);
    session.catalog = databases->catalog();
    console->pushKeys({key::kF10, 'y'});
    EXPECT_FALSE(runSearchScreen(session));
}

}  // namespace
}  // namespace vx::test
