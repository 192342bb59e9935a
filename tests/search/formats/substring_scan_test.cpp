// The scan in name order for a text inside the names passes over the
// records whose stored names lack it without reading them one by one. What
// it delivers must be what testing every listing gives: the listings whose
// decoded names hold the text and that the rest of the search lets through,
// in record order, forward and backward, up to either end and on from it,
// however the matches fall across the blocks of the main file; and damage
// must end it where a listing-by-listing read meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/platform/drives.h"
#include "support/damaged_copy.h"
#include "support/fixture_databases.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::deliverAll;
using test::Form;
using test::recordNumbers;
using Numbers = std::vector<std::int32_t>;

// What the search must deliver, found without the text's scan: the same
// search with the Name row empty, kept to the listings whose decoded names
// hold the text (the row's text after its leading space), in record order.
Numbers expectedNumbers(ListingDatabase& database, const SearchFormTexts& form) {
    SearchFormTexts rest = form;
    rest.name.clear();
    const Numbers others = recordNumbers(deliverAll(database, buildQuery(rest)));
    const std::string text = form.name.substr(1);
    Numbers expected;
    for (std::int32_t n : std::set<std::int32_t>(others.begin(), others.end())) {
        ListingRecord listing;
        if (database.decodeListing(n, listing) && std::strstr(listing.name, text.c_str()) != nullptr) {
            expected.push_back(n);
        }
    }
    return expected;
}

// Steps with next (+1) or previous (-1) until the scan ends; the numbers it
// delivered, and whether it ended at the end of its results.
struct Walk {
    Numbers numbers;
    ScanEnd end = ScanEnd::EndOfResults;
};
Walk walk(RecordSource& source, ListingRecord& listing, int direction) {
    Walk out;
    while (direction > 0 ? source.next(listing) : source.previous(listing)) {
        out.numbers.push_back(listing.recordNumber());
    }
    out.end = source.endReason();
    return out;
}

Numbers reversed(Numbers numbers) {
    std::reverse(numbers.begin(), numbers.end());
    return numbers;
}

// Forward from first to the end, back from there to the start, and forward
// again from before the first; then, from each listing, one step back and
// two forward give its neighbours.
void expectTheScanDelivers(ListingDatabase& database, const SearchFormTexts& form, const Numbers& expected) {
    const ListingRecord query = buildQuery(form);
    database.start(&query, SearchKind::Search);
    ListingRecord listing;
    listing.clear();
    Walk forward;
    if (database.first(listing)) {
        const std::int32_t first = listing.recordNumber();
        forward = walk(database, listing, +1);
        forward.numbers.insert(forward.numbers.begin(), first);
    }
    EXPECT_EQ(forward.numbers, expected) << "forward";
    EXPECT_EQ(database.endReason(), ScanEnd::EndOfResults);
    EXPECT_FALSE(database.next(listing)) << "past the end";
    const Walk backward = walk(database, listing, -1);
    EXPECT_EQ(backward.numbers, reversed(expected)) << "backward from the end";
    EXPECT_EQ(backward.end, ScanEnd::EndOfResults);
    EXPECT_EQ(walk(database, listing, +1).numbers, expected) << "forward from before the start";

    database.start(&query, SearchKind::Search);
    if (!database.first(listing)) return;
    for (std::size_t i = 1; i + 1 < expected.size(); ++i) {
        ASSERT_TRUE(database.next(listing));
        ASSERT_EQ(listing.recordNumber(), expected[i]);
        ASSERT_TRUE(database.previous(listing)) << "back from listing " << i;
        ASSERT_EQ(listing.recordNumber(), expected[i - 1]) << "back from listing " << i;
        ASSERT_TRUE(database.next(listing));
        ASSERT_EQ(listing.recordNumber(), expected[i]) << "forward again to listing " << i;
    }
}

// Searches in name order (a row that picks an index would give its order),
// with the text alone and with rows that pass over some of its listings.
const SearchFormTexts kFixtureForms[] = {
    Form().name(" A"),
    Form().name(" SON"),
    Form().name(" JACQUES"),
    Form().name(" ZZZQ"),
    Form().name(" AN").state("NY"),
    Form().name(" S").limit(LimitChoice::Residential),
};

TEST(SubstringScan, DeliversWhatTestingEveryListingGivesOnEachFixture) {
    std::vector<std::unique_ptr<ListingDatabase>> databases;
    databases.push_back(test::openFormat1());
    databases.push_back(test::openFormat2());
    databases.push_back(test::openFormat3());
    std::size_t delivered = 0;
    for (auto& database : databases) {
        for (const SearchFormTexts& form : kFixtureForms) {
            SCOPED_TRACE(std::to_string(static_cast<int>(database->type())) + " '" + form.name + "' " + form.city +
                         form.state + form.sic);
            const Numbers expected = expectedNumbers(*database, form);
            delivered += expected.size();
            expectTheScanDelivers(*database, form, expected);
        }
    }
    EXPECT_GT(delivered, 100u) << "too few matches for the test to mean much";
}

// Generated listings in small blocks: many block ends, with runs of matches
// across them, matches on the first and last records of blocks, and long
// stretches of blocks without one; in both key codings.
class GeneratedSubstringScan : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string bin = VX_BIN_DIR;
        const std::string csv = folder_.file("listings.csv");
        ASSERT_EQ(test::runShell(bin + "/vorlaxen-gen --count 3000 --seed 3 --format 2 > " + csv).status, 0);
        ASSERT_EQ(test::runShell(bin + "/vorlaxen-mkdb --format 2 --title T --quiet --block-size 256 " + GetParam() +
                                 " " + csv + " " + folder_.file("DB") + " >/dev/null 2>&1")
                      .status,
                  0);
        database_ = std::make_unique<Format2Database>(platform::dosPathOfHost(folder_.file("DB")));
    }

    test::TempDir folder_;
    std::unique_ptr<Format2Database> database_;
};

TEST_P(GeneratedSubstringScan, DeliversWhatTestingEveryListingGives) {
    const SearchFormTexts forms[] = {Form().name(" A"),
                                     Form().name(" SON"),
                                     Form().name(" JACKS"),
                                     Form().name(" ZZZQ"),
                                     Form().name(" MC").state("CA"),
                                     Form().name(" E").limit(LimitChoice::Business)};
    for (const SearchFormTexts& form : forms) {
        SCOPED_TRACE("'" + form.name + "' " + form.city + form.sic);
        const Numbers expected = expectedNumbers(*database_, form);
        expectTheScanDelivers(*database_, form, expected);
    }
    EXPECT_GT(expectedNumbers(*database_, Form().name(" A")).size(), 2000u);
}

// Escape pressed at the nth look, once: the scan ends there and goes on at
// the next call without losing a listing, in either direction.
int escapeAtLook = 0;
bool escapeOnce() { return --escapeAtLook == 0; }

TEST_P(GeneratedSubstringScan, AScanThatEscapeEndedResumesWithoutLosingAListing) {
    const SearchFormTexts form = Form().name(" SON");
    const Numbers expected = expectedNumbers(*database_, form);
    ASSERT_GT(expected.size(), 50u);
    const ListingRecord query = buildQuery(form);
    for (int look : {1, 2, 5, 17}) {
        for (int direction : {+1, -1}) {
            database_->start(&query, SearchKind::Search);
            ListingRecord listing;
            listing.clear();
            if (direction < 0) {
                // From past the end, where a forward scan leaves it.
                ASSERT_TRUE(database_->first(listing));
                walk(*database_, listing, +1);
            }
            escapeAtLook = look;
            setEscapeCheck(escapeOnce);
            Numbers resumed;
            bool aborted = false;
            bool found = direction > 0 ? database_->first(listing) : database_->previous(listing);
            for (int calls = 0; calls < 10000; ++calls) {
                if (found) {
                    resumed.push_back(listing.recordNumber());
                } else if (database_->endReason() == ScanEnd::Aborted) {
                    aborted = true;
                } else {
                    break;
                }
                found = direction > 0 ? database_->next(listing) : database_->previous(listing);
            }
            setEscapeCheck(nullptr);
            EXPECT_TRUE(aborted) << "look " << look << " direction " << direction;
            EXPECT_EQ(resumed, direction > 0 ? expected : reversed(expected))
                << "look " << look << " direction " << direction;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KeyCodings, GeneratedSubstringScan, ::testing::Values("--nibble", "--byte-coding"));

// A block whose records cannot be rebuilt ends the scan as damage where a
// read of every listing ends: forward after the listings before the block,
// backward after those behind it.
TEST(SubstringScan, ARecordThatCannotBeRebuiltEndsTheScanAsDamage) {
    test::UnreadableBlockCopy copy;
    Format2Database damaged(copy.basePath());
    auto pristine = test::openFormat2();
    const SearchFormTexts form = Form().name(" A");
    const Numbers whole = expectedNumbers(*pristine, form);
    std::int32_t firstUnreadable = -1;
    std::int32_t lastUnreadable = -1;
    for (std::int32_t n = 0; n < damaged.listingCount(); ++n) {
        ListingRecord listing;
        if (damaged.decodeListing(n, listing)) continue;
        if (firstUnreadable < 0) firstUnreadable = n;
        lastUnreadable = n;
    }
    ASSERT_GT(firstUnreadable, 0);
    Numbers before;
    Numbers behind;
    for (std::int32_t n : whole) {
        if (n < firstUnreadable) before.push_back(n);
        if (n > lastUnreadable && n < whole.back()) behind.push_back(n);
    }
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(behind.empty());

    const ListingRecord query = buildQuery(form);
    damaged.start(&query, SearchKind::Search);
    ListingRecord listing;
    listing.clear();
    ASSERT_TRUE(damaged.first(listing));
    const std::int32_t first = listing.recordNumber();
    Walk forward = walk(damaged, listing, +1);
    forward.numbers.insert(forward.numbers.begin(), first);
    EXPECT_EQ(forward.numbers, before);
    EXPECT_EQ(forward.end, ScanEnd::Damaged);

    damaged.start(&query, SearchKind::Search);
    ListingRecord last;
    ASSERT_TRUE(damaged.decodeListing(whole.back(), last));
    last.setRecordNumber(whole.back());
    damaged.seek(last, true);
    const Walk backward = walk(damaged, last, -1);
    EXPECT_EQ(backward.numbers, reversed(behind));
    EXPECT_EQ(backward.end, ScanEnd::Damaged);
}

// A listing that reads but does not decode is passed over as damage: the
// scan goes on and says at its end that it met some.
TEST(SubstringScan, AListingThatDoesNotDecodeIsPassedOverAsDamage) {
    test::DamagedFormat2Copy copy;
    Format2Database damaged(copy.basePath());
    auto pristine = test::openFormat2();
    const SearchFormTexts form = Form().name(" AUTO");
    const std::size_t before = deliverAll(*pristine, buildQuery(form)).size();
    ASSERT_GT(before, 1u);
    EXPECT_EQ(deliverAll(damaged, buildQuery(form)).size() + 1, before);
    EXPECT_EQ(damaged.endReason(), ScanEnd::Damaged);
}

}  // namespace
}  // namespace vx
