// The result list's bottom frame line as the search screen draws it: what
// the list is, where the page is, and what the count knows, for searches,
// the tagged listings and the browses.
#include <chrono>
#include <thread>

#include "base/number_text.h"
#include "shell/search_fixture.h"

namespace vx::test {
namespace {

// Reads the drawn line back from the console's last row. Its 80 cells split into a corner, 25
// cells for the kind (1-25), 28 for the damage notice (26-53), 25 for the position (54-78) and the
// other corner, so a change of layout means changing these offsets together.
class BottomLine : public SearchScreenTest {
public:
    void startOn(int listings) {
        databases->add("DB", "Bottom line database", FakeDatabase{listings});
        start();
        // The maker goes in before any key is pressed, so the first search is already counted by
        // it.
        screen->listed().setCountMaker(walkingCount);
    }
    // The fake databases are counted by walking a reading of their own.
    static BackgroundCount::Work walkingCount(const RecordSource& source, const ListingRecord& query) {
        // The cast holds only while the sources handed to this maker are CountingSource objects.
        const auto& database = static_cast<const CountingSource&>(source);
        // The work runs later on another thread, so it takes copies of the size, the damage flag
        // and the query and keeps no reference to the screen's source, whose position would
        // otherwise move under the list.
        return [listings = database.count(), damaged = database.damaged, query](
                   const std::atomic<bool>& stop, std::atomic<std::uint64_t>& soFar) -> std::optional<std::uint64_t> {
            CountingSource reading(listings);
            reading.damaged = damaged;
            return walkCount(reading, query, stop, soFar);
        };
    }
    // The count's thread has finished; the next pass draws what it found.
    void afterCount() {
        while (screen->listed().count().state() == CountState::Running)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        idlePass();
    }
    std::string bottom() const { return console->rowText(console->rows() - 1); }
    // What the list is: left of the middle.
    std::string kind() const { return trimmed(bottom().substr(1, 25)); }
    // Where the page is: right of the middle.
    std::string position() const { return trimmed(bottom().substr(54, 25)); }
    static std::string trimmed(std::string text) {
        // A set of characters to strip from both ends, not a prefix: the frame character and the
        // blank. A stretch of bare frame thus becomes "", which is how a missing position is
        // recognised.
        const std::string frame = "\xDC ";
        const std::size_t from = text.find_first_not_of(frame);
        if (from == std::string::npos) return "";
        return text.substr(from, text.find_last_not_of(frame) - from + 1);
    }
};

TEST_F(BottomLine, ASearchShowsItsKindAndPositionAndTheCountWhenItIsDone) {
    startOn(30);
    press({key::kEnter});
    afterCount();
    EXPECT_EQ(kind(), "Search");
    EXPECT_EQ(position(), "1-12 of 30");
    const std::string line = bottom();
    EXPECT_EQ(line.substr(1, 9), "\xDC Search ") << "two cells in from the corner";
    // The position is set against the right corner: frame character, blank, ten characters of
    // text, blank and corner fill cells 66 to 79. A longer text would start further left.
    EXPECT_EQ(line.substr(66, 14), "\xDC 1-12 of 30 \xBA") << "up to the corner";
    EXPECT_EQ(console->cell(3, console->rows() - 1).attribute, 0x0B);
    press({key::kTab, key::kPageDown});
    EXPECT_EQ(position(), "13-24 of 30");
    press({key::kPageDown});
    EXPECT_EQ(position(), "25-30 of 30");
    press({key::kPageUp, key::kDown});
    EXPECT_EQ(position(), "13-24 of 30");
}

TEST_F(BottomLine, ThePositionCountsFromTheResultsStartAfterTheRingWrapped) {
    startOn(1380);
    press({key::kEnter, key::kTab});
    afterCount();
    // Starting on page 1, the loop turns 114 pages of 12, which puts listing 1368 on the first
    // line. Names count from 0 and positions from 1, hence 1,369. As 1380 is 115 times 12, this
    // last page is full.
    for (int page = 1; page < 115; ++page) press({key::kPageDown});
    EXPECT_EQ(listLine(1), "NAME1368");
    EXPECT_EQ(position(), "1,369-1,380 of 1,380");
    press({key::kPageDown});
    EXPECT_EQ(position(), "1,369-1,380 of 1,380") << "no page after the last";
}

TEST_F(BottomLine, WhileTheCountRunsWhatIsKnownThenWhatItKnewWhenStopped) {
    startOn(30);
    // Replaces the maker from startOn with one whose walk ends only when stopped, so the Running
    // state lasts long enough to be looked at.
    screen->listed().setCountMaker([](const RecordSource&, const ListingRecord& query) -> BackgroundCount::Work {
        return [query](const std::atomic<bool>& stop, std::atomic<std::uint64_t>& soFar) {
            EndlessSource reading;
            return walkCount(reading, query, stop, soFar);
        };
    });
    press({key::kEnter});
    EXPECT_EQ(kind(), "Search");
    EXPECT_EQ(screen->listed().count().state(), CountState::Running);
    while (screen->listed().count().known() < 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    idlePass();
    const std::string running = position();
    ASSERT_EQ(running.substr(0, 8), "1-12 of ");
    EXPECT_EQ(running.back(), '+') << running;

    screen->listed().stopCount();
    ASSERT_EQ(screen->listed().count().state(), CountState::Unfinished);
    // Read after the stop, when the tally no longer moves, so the drawn number can be compared
    // exactly. While the count ran, only the text around it could be.
    const std::uint64_t known = screen->listed().count().known();
    idlePass();
    EXPECT_EQ(position(), "1-12 of " + groupedNumber(known) + "+") << "a lower bound, no longer growing";

    // A browse stops the count at once and shows no end.
    press({key::kEnter});
    ASSERT_EQ(screen->listed().count().state(), CountState::Running);
    press({key::kTab, key::kF5});
    EXPECT_EQ(screen->listed().count().state(), CountState::None);
    EXPECT_EQ(kind(), "Street browse");
    EXPECT_EQ(position(), "1-12");
}

TEST_F(BottomLine, EachBrowseShowsItsKindAndThePositionOnly) {
    struct Case {
        KeyCode key;
        const char* kind;
    };
    for (const Case& c :
         {Case{key::kF5, "Street browse"}, Case{key::kCtrlF5, "Name browse"}, Case{key::kAltF5, "Telephone browse"}}) {
        SCOPED_TRACE(c.kind);
        // The framework has already called SetUp for this test, so each round first takes that
        // fixture down and builds a new one. The last round's fixture is left to the framework's
        // own TearDown.
        TearDown();
        SetUp();
        startOn(40);
        press({key::kEnter, key::kTab});
        afterCount();
        EXPECT_EQ(position(), "1-12 of 40");
        press({c.key});
        idlePass();
        EXPECT_EQ(kind(), c.kind);
        EXPECT_EQ(position(), "1-12");
        press({key::kPageDown});
        EXPECT_EQ(position(), "13-24");
    }
}

TEST_F(BottomLine, TheTaggedListCountsTheTags) {
    startOn(30);
    // Space tags a listing and moves down, so three of them tag NAME0000 to NAME0002. There is no
    // wait for a count afterwards: one idle pass must be enough to show the total.
    press({key::kEnter, key::kTab, key::kSpace, key::kSpace, key::kSpace, key::kF4});
    idlePass();
    EXPECT_EQ(kind(), "Tagged");
    EXPECT_EQ(position(), "1-3 of 3");
    EXPECT_EQ(listLine(3), "NAME0002");
    press({key::kEnter});
    afterCount();
    EXPECT_EQ(kind(), "Search") << "Enter lists the database again";
    EXPECT_EQ(position(), "1-12 of 30");
}

TEST_F(BottomLine, TheDamageNoticeKeepsTheMiddleBetweenThem) {
    FakeDatabase damaged{30};
    damaged.damaged = true;
    databases->add("DB", "Damaged database", damaged);
    start();
    screen->listed().setCountMaker(walkingCount);
    press({key::kEnter});
    afterCount();
    // The notice with its two blanks is 28 characters long and fills the gap between kind and
    // position exactly.
    EXPECT_EQ(bottom().substr(26, 28), " the database looks damaged ");
    EXPECT_EQ(kind(), "Search");
    // The count's own reading met the damage too: what it counted is
    // only a lower bound.
    EXPECT_EQ(position(), "1-12 of 30+");
}

TEST_F(BottomLine, AnEmptyResultShowsItsKindAndNoPosition) {
    startOn(0);
    // With no listings the count ends at 0, and the position is left out rather than drawn as a
    // range of nothing.
    press({key::kEnter});
    afterCount();
    EXPECT_EQ(kind(), "Search");
    EXPECT_EQ(position(), "");
}

}  // namespace
}  // namespace vx::test
