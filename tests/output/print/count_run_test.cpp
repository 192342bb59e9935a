// The count on the headless console: the total, the running count drawn on
// the clock, and a search that Escape stopped.
#include <gtest/gtest.h>

#include "output/print/count_run.h"
#include "output/print/output_test_support.h"

namespace vx {
namespace {

using test::FakeSource;
using test::FakeSourceLog;
using test::sampleListings;

// Stops after a number of listings as a database's scan does when it finds
// Escape: no more listings, and the end reason says it was aborted.
class EscapedSource : public FakeSource {
public:
    EscapedSource(std::vector<ListingRecord> listings, int stopAfter)
        : FakeSource(std::move(listings)), stopAfter_(stopAfter) {}
    bool next(ListingRecord& out) override {
        if (++delivered_ >= stopAfter_) {
            aborted_ = true;
            return false;
        }
        return FakeSource::next(out);
    }
    ScanEnd endReason() const override { return aborted_ ? ScanEnd::Aborted : ScanEnd::EndOfResults; }

private:
    int stopAfter_;
    int delivered_ = 0;
    bool aborted_ = false;
};

class CountRunTest : public test::OutputScreenTest {};

TEST_F(CountRunTest, CountsEveryMatchInTheNamesOnlyKind) {
    FakeSourceLog log;
    FakeSource source(sampleListings(50), &log);
    ListingRecord query;
    query.clear();
    setField(query.name, "LISTING");
    runCount(*screen, query, source);
    EXPECT_EQ(lastWords[1], "Count Complete:      50");
    EXPECT_EQ(lastWords[2], "Press any key to return");
    ASSERT_EQ(log.startedKinds.size(), 1u);
    EXPECT_EQ(log.startedKinds[0], SearchKind::SearchNamesOnly);
    ListingRecord stored;
    source.query(stored);
    EXPECT_STREQ(stored.name, "LISTING");
}

TEST_F(CountRunTest, NothingFoundCountsZero) {
    FakeSource source({});
    ListingRecord query;
    query.clear();
    runCount(*screen, query, source);
    EXPECT_EQ(lastWords[1], "Count Complete:       0");
}

TEST_F(CountRunTest, EscapeInTheSearchGivesCountAborted) {
    EscapedSource source(sampleListings(50), 20);
    ListingRecord query;
    query.clear();
    runCount(*screen, query, source);
    EXPECT_EQ(lastWords[1], "Count Aborted:      20");
}

TEST_F(CountRunTest, RunningCountIsDrawnOnTheClockEndingAtColumn24) {
    console->setClockStep(0);  // the clock moves only when the test moves it
    RunningCount counter(*screen, 24, 2, RunningCount::Align::Right, 12);
    // The clock is looked at on the first update and then every 64th.
    std::uint32_t count = 0;
    auto feed = [&](int updates) {
        for (int i = 0; i < updates; ++i) counter.update(++count);
    };
    feed(1);
    console->advanceClock(12);
    feed(64);
    EXPECT_EQ(text(20, 2, 5), "     ");  // 12 hundredths are not more than 12
    console->advanceClock(1);
    feed(63);
    EXPECT_EQ(text(20, 2, 5), "     ");  // the clock was not looked at yet
    feed(1);
    EXPECT_EQ(text(20, 2, 5), "  129");
    feed(64);
    EXPECT_EQ(text(20, 2, 5), "  129");  // not again until the clock moves on
}

}  // namespace
}  // namespace vx
