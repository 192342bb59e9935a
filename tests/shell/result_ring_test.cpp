#include "shell/result_ring.h"

#include <gtest/gtest.h>

#include <random>

#include "shell/counting_source.h"

namespace vx::test {
namespace {

constexpr std::uint32_t kLines = 12;

int lineNumber(const ResultRing& ring, std::uint32_t line) { return ring.line(line).recordNumber(); }

// The page shows consecutive listings and the ring one unbroken run.
void expectConsistent(const ResultRing& ring) {
    ASSERT_LE(ring.heldCount(), ResultRing::kSlots);
    for (std::uint32_t k = 1; k < ring.heldCount(); ++k)
        ASSERT_EQ(ring.slot(ring.ringHead() + k).recordNumber(), ring.slot(ring.ringHead() + k - 1).recordNumber() + 1)
            << "held run broken at " << k;
    const std::uint32_t before = (ring.topSlot() - ring.ringHead()) % ResultRing::kSlots;
    ASSERT_LE(before + ring.shownLines(), ring.heldCount());
    EXPECT_EQ(ring.noMatches(), ring.shownLines() == 0);
}

TEST(ResultRing, FewerResultsThanLinesFillPartOfThePage) {
    CountingSource source(5);
    ResultRing ring(kLines);
    ring.fillFromStart(source);
    EXPECT_EQ(ring.shownLines(), 5u);
    EXPECT_EQ(ring.heldCount(), 5u);
    EXPECT_FALSE(ring.noMatches());
    EXPECT_EQ(source.calls.first, 1);
    EXPECT_EQ(source.calls.next, 5) << "four listings and the one that ends the run";

    CountingSource none(0);
    ring.fillFromStart(none);
    EXPECT_EQ(ring.shownLines(), 0u);
    EXPECT_TRUE(ring.noMatches());
}

TEST(ResultRing, PageDownPastExactlyOnePageComesBackToIt) {
    CountingSource source(12);
    ResultRing ring(kLines);
    ring.fillFromStart(source);
    ASSERT_EQ(ring.shownLines(), 12u);
    EXPECT_FALSE(ring.pageDown(source)) << "nothing after the twelfth";
    ring.pageUp(source);
    EXPECT_EQ(ring.shownLines(), 12u);
    EXPECT_EQ(lineNumber(ring, 0), 0);
    EXPECT_EQ(lineNumber(ring, 11), 11);
    expectConsistent(ring);
}

TEST(ResultRing, ThreeHundredResultsKeepTheNewest256AndRefetchOlderOnes) {
    CountingSource source(300);
    ResultRing ring(kLines);
    ring.fillFromStart(source);
    for (int page = 0; page < 22; ++page) ASSERT_TRUE(ring.pageDown(source));
    EXPECT_EQ(ring.heldCount(), 256u);
    EXPECT_EQ(lineNumber(ring, 0), 264);
    EXPECT_EQ(ring.slot(ring.ringHead()).recordNumber(), 20) << "listings 20 to 275 held";
    expectConsistent(ring);

    // Back over held listings: no source call at all.
    source.calls = {};
    for (int page = 0; page < 20; ++page) ring.pageUp(source);
    EXPECT_EQ(source.calls.total(), 0);
    EXPECT_EQ(lineNumber(ring, 0), 24);

    // The next page up needs eight listings before the oldest held one:
    // one seek on it, then previous for each, the newest being dropped.
    ring.pageUp(source);
    EXPECT_EQ(source.calls.seek, 1);
    EXPECT_EQ(source.calls.previous, 8);
    EXPECT_EQ(source.calls.next, 0);
    EXPECT_EQ(lineNumber(ring, 0), 12);
    EXPECT_EQ(ring.heldCount(), 256u);
    EXPECT_EQ(ring.slot(ring.ringHead()).recordNumber(), 12);
    expectConsistent(ring);

    // Forward again over what is held: from memory.
    source.calls = {};
    for (int page = 0; page < 5; ++page) ASSERT_TRUE(ring.pageDown(source));
    EXPECT_EQ(source.calls.total(), 0);
    EXPECT_EQ(lineNumber(ring, 0), 72);
}

TEST(ResultRing, PageUpOnTheFirstPageRedrawsItFromTheTop) {
    CountingSource source(30);
    ResultRing ring(kLines);
    ring.fillFromStart(source);
    ring.pageUp(source);
    EXPECT_EQ(lineNumber(ring, 0), 0);
    EXPECT_EQ(ring.shownLines(), 12u);
    EXPECT_EQ(source.calls.seek, 1);
    EXPECT_EQ(source.calls.previous, 1) << "one try before the first listing";
    expectConsistent(ring);
}

TEST(ResultRing, PageUpWithNothingHeldAsksNothing) {
    CountingSource source(0);
    ResultRing ring(kLines);
    ring.fillFromStart(source);
    source.calls = {};
    ring.pageUp(source);
    EXPECT_EQ(source.calls.total(), 0);
    EXPECT_TRUE(ring.noMatches());
}

TEST(ResultRing, BrowseScrollKeepsTheHighlightOnItsListing) {
    struct Case {
        int startsAt;
        std::uint32_t linesBefore;
    };
    for (const Case& c : {Case{20, 5}, Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.startsAt);
        CountingSource source(40);
        source.firstPosition = c.startsAt;
        ResultRing ring(kLines);
        ring.fillFromStart(source);
        ring.setHighlightLine(0);
        ring.scrollUp(source, 5, true);
        EXPECT_EQ(ring.highlightLine(), c.linesBefore);
        ring.takeHighlightSlot();
        EXPECT_EQ(ring.highlighted().recordNumber(), c.startsAt);
        EXPECT_EQ(lineNumber(ring, 0), c.startsAt - static_cast<int>(c.linesBefore));
        EXPECT_EQ(ring.shownLines(), 12u);
        expectConsistent(ring);
    }
}

TEST(ResultRing, ScrollingByALine) {
    CountingSource source(30);
    ResultRing ring(kLines);
    ring.fillFromStart(source);

    ring.scrollUp(source, 1, false);  // Up on the first line of the first page
    EXPECT_EQ(lineNumber(ring, 0), 0);
    EXPECT_EQ(ring.shownLines(), 12u);

    source.calls = {};
    ring.scrollDown(source, 1);  // Down on the last line
    EXPECT_EQ(lineNumber(ring, 0), 1);
    EXPECT_EQ(lineNumber(ring, 11), 12);
    EXPECT_EQ(source.calls.seek, 1);
    EXPECT_EQ(source.calls.next, 1);

    source.calls = {};
    ring.scrollUp(source, 1, false);  // back over a held listing
    EXPECT_EQ(lineNumber(ring, 0), 0);
    EXPECT_EQ(source.calls.total(), 0);
    ring.scrollDown(source, 1);
    EXPECT_EQ(source.calls.total(), 0) << "listing 12 is still held";

    for (int i = 0; i < 40; ++i) ring.scrollDown(source, 1);
    EXPECT_EQ(lineNumber(ring, 0), 18) << "stops at the last listing";
    EXPECT_EQ(lineNumber(ring, 11), 29);
    expectConsistent(ring);
}

TEST(ResultRing, ScrollingFarForwardDropsTheOldest) {
    CountingSource source(400);
    ResultRing ring(kLines);
    ring.fillFromStart(source);
    for (int i = 0; i < 300; ++i) ring.scrollDown(source, 1);
    EXPECT_EQ(ring.heldCount(), 256u);
    EXPECT_EQ(lineNumber(ring, 0), 300);
    expectConsistent(ring);
}

TEST(ResultRing, AnyMixOfMovesKeepsOneUnbrokenRun) {
    for (int count : {0, 1, 11, 12, 13, 255, 256, 257, 600}) {
        SCOPED_TRACE(count);
        CountingSource source(count);
        ResultRing ring(kLines);
        ring.fillFromStart(source);
        std::mt19937 random(static_cast<unsigned>(count));
        for (int step = 0; step < 400; ++step) {
            switch (random() % 4) {
            case 0:
                if (ring.shownLines() == ring.listLines() && !ring.pageDown(source)) ring.pageUp(source);
                break;
            case 1: ring.pageUp(source); break;
            case 2: ring.scrollUp(source, 1 + random() % 5, false); break;
            case 3: ring.scrollDown(source, 1); break;
            }
            expectConsistent(ring);
            // The position counts listings from the result's first,
            // however often the ring has wrapped.
            if (ring.shownLines() > 0) {
                EXPECT_EQ(ring.pageFirst(), static_cast<std::uint64_t>(lineNumber(ring, 0)) + 1);
                EXPECT_EQ(ring.pageLast(), ring.pageFirst() + ring.shownLines() - 1);
            }
            if (::testing::Test::HasFailure()) return;
            // Never an empty page while there are results.
            if (count > 0) {
                EXPECT_GT(ring.shownLines(), 0u);
            }
        }
    }
}

TEST(ResultRing, ThePositionFollowsTheListingsAfterTheRingHasWrapped) {
    CountingSource source(1380);
    ResultRing ring(kLines);
    ring.fillFromStart(source);
    EXPECT_EQ(ring.pageFirst(), 1u);
    EXPECT_EQ(ring.pageLast(), 12u);
    for (int page = 1; page < 115; ++page) ASSERT_TRUE(ring.pageDown(source));
    EXPECT_EQ(ring.heldCount(), 256u);
    EXPECT_EQ(ring.pageFirst(), 1369u) << "the last page, far beyond the 256 held";
    EXPECT_EQ(ring.pageLast(), 1380u);
    EXPECT_FALSE(ring.pageDown(source));
    ring.pageUp(source);
    EXPECT_EQ(ring.pageFirst(), 1369u) << "past the end and back";
    for (int page = 0; page < 30; ++page) ring.pageUp(source);
    EXPECT_EQ(ring.pageFirst(), 1009u) << "paged back beyond what was held";
    ring.scrollDown(source, 1);
    EXPECT_EQ(ring.pageFirst(), 1010u);

    CountingSource none(0);
    ring.fillFromStart(none);
    EXPECT_EQ(ring.pageFirst(), 0u);
    EXPECT_EQ(ring.pageLast(), 0u);
}

// A browse starts inside the database and can go back before its start:
// the position counts from the earliest listing reached.
TEST(ResultRing, ABrowseCountsFromTheEarliestListingItReached) {
    CountingSource source(400);
    source.firstPosition = 200;
    ResultRing ring(kLines);
    ring.fillFromStart(source);
    ring.scrollUp(source, 5, true);
    EXPECT_EQ(lineNumber(ring, 0), 195);
    EXPECT_EQ(ring.pageFirst(), 1u);
    ring.pageDown(source);
    EXPECT_EQ(ring.pageFirst(), 13u);
    ring.pageUp(source);
    ring.pageUp(source);
    EXPECT_EQ(lineNumber(ring, 0), 183);
    EXPECT_EQ(ring.pageFirst(), 1u) << "the page before the start is the first one now";
    ring.pageDown(source);
    EXPECT_EQ(ring.pageFirst(), 13u);
}

TEST(ResultRing, AShorterListCutsThePage) {
    CountingSource source(100);
    ResultRing ring(37);
    ring.fillFromStart(source);
    ring.setListLines(12);
    EXPECT_EQ(ring.shownLines(), 12u);
    ring.setHighlightLine(30);
    ring.clampHighlight();
    EXPECT_EQ(ring.highlightLine(), 11u);
}

// Only a search can find nothing: a list that was never filled is not an
// empty result because its height changed.
TEST(ResultRing, ANewHeightIsNoEmptyResult) {
    ResultRing ring(12);
    ring.setListLines(37);
    EXPECT_EQ(ring.shownLines(), 0u);
    EXPECT_FALSE(ring.noMatches());

    CountingSource none(0);
    ring.fillFromStart(none);
    ring.setListLines(12);
    EXPECT_TRUE(ring.noMatches()) << "an empty result stays one";
}

}  // namespace
}  // namespace vx::test
