// Why a database's scan ended: the end of its results, Escape, or damaged
// data met on the way. The three must be told apart whatever else the
// search delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/damaged_copy.h"
#include "support/fixture_databases.h"

namespace vx {
namespace {

using test::DamagedFormat2Copy;
using test::deliverAll;
using test::Form;
using test::openFormat2;

bool alwaysEscape() { return true; }

struct Ending {
    std::size_t delivered;
    ScanEnd end;
    bool damage;
};

Ending searchToTheEnd(RecordSource& database, const SearchFormTexts& form) {
    Ending ending;
    ending.delivered = deliverAll(database, buildQuery(form)).size();
    ending.end = database.endReason();
    ending.damage = database.metDamage();
    return ending;
}

TEST(DatabaseEndReason, EndDamageAndEscapeAreToldApart) {
    DamagedFormat2Copy copy;
    Format2Database damaged(copy.basePath());
    ASSERT_EQ(damaged.problem(), "");  // the files open: the damage is met while reading
    auto pristine = openFormat2();
    const SearchFormTexts damagedName = Form().name(std::string(DamagedFormat2Copy::kDamagedName));

    Ending before = searchToTheEnd(*pristine, damagedName);
    EXPECT_EQ(before.delivered, 1u);
    EXPECT_EQ(before.end, ScanEnd::EndOfResults);
    EXPECT_FALSE(before.damage);

    // The damaged listing is passed over and the search says why it may
    // have found less.
    Ending after = searchToTheEnd(damaged, damagedName);
    EXPECT_EQ(after.delivered, 0u);
    EXPECT_EQ(after.end, ScanEnd::Damaged);
    EXPECT_TRUE(after.damage);

    // Damage is noted per search: one that does not reach the listing
    // starts clean and ends as on the pristine copy.
    Ending elsewhere = searchToTheEnd(damaged, Form().name("BOYD"));
    Ending elsewhereBefore = searchToTheEnd(*pristine, Form().name("BOYD"));
    EXPECT_EQ(elsewhere.delivered, elsewhereBefore.delivered);
    EXPECT_GT(elsewhere.delivered, 0u);
    EXPECT_EQ(elsewhere.end, ScanEnd::EndOfResults);
    EXPECT_FALSE(elsewhere.damage);

    // A search over a wider name range delivers every listing but the
    // damaged one and still reports the damage at its end.
    Ending wide = searchToTheEnd(damaged, Form().name("A-1"));
    Ending wideBefore = searchToTheEnd(*pristine, Form().name("A-1"));
    EXPECT_EQ(wide.delivered + 1, wideBefore.delivered);
    EXPECT_EQ(wide.end, ScanEnd::Damaged);

    // Escape outranks damage: the scan ended because the user asked.
    setEscapeCheck(alwaysEscape);
    Ending aborted = searchToTheEnd(damaged, Form().name("A-1"));
    setEscapeCheck(nullptr);
    EXPECT_EQ(aborted.delivered, 0u);
    EXPECT_EQ(aborted.end, ScanEnd::Aborted);
}

// Escape pressed at the nth look of a scan, once.
int escapeAtLook = 0;
bool escapeOnce() { return --escapeAtLook == 0; }

// A scan that Escape ended goes on, at the next call, with the candidate
// it stopped before: nothing is lost by pressing Escape.
TEST(DatabaseEndReason, AnAbortedScanResumesWithoutLosingAListing) {
    const SearchFormTexts forms[] = {
        Form().name("B"),               // in name order
        Form().name(" SON"),            // by substring
        Form().city("ERIE"),            // the address index
        Form().phone("8023"),           // the telephone index
        Form().city("E").address("M"),  // the address index town by town
        Form().sic("72"),               // the SIC index
    };
    for (const SearchFormTexts& form : forms) {
        auto database = openFormat2();
        const std::vector<ListingRecord> whole = deliverAll(*database, buildQuery(form));
        ASSERT_GT(whole.size(), 3u) << form.name << form.city << form.phone << form.sic;
        for (int look : {1, 3}) {
            ListingRecord query = buildQuery(form);
            database->start(&query, SearchKind::Search);
            std::vector<ListingRecord> resumed;
            ListingRecord listing;
            listing.clear();
            escapeAtLook = look;
            setEscapeCheck(escapeOnce);
            bool found = database->first(listing);
            for (int calls = 0; calls < 1000; ++calls) {
                if (found) {
                    resumed.push_back(listing);
                } else if (database->endReason() != ScanEnd::Aborted) {
                    break;
                }
                found = database->next(listing);
            }
            setEscapeCheck(nullptr);
            EXPECT_EQ(test::recordNumbers(resumed), test::recordNumbers(whole))
                << form.name << form.city << form.phone << form.sic << " aborted at look " << look;
        }
        // Turning back after an aborted next goes to the listing before the
        // last one delivered, and forward again to the one after it.
        ListingRecord query = buildQuery(form);
        database->start(&query, SearchKind::Search);
        ListingRecord listing;
        listing.clear();
        ASSERT_TRUE(database->first(listing));
        ASSERT_TRUE(database->next(listing));
        escapeAtLook = 1;
        setEscapeCheck(escapeOnce);
        EXPECT_FALSE(database->next(listing));
        setEscapeCheck(nullptr);
        ASSERT_TRUE(database->previous(listing));
        EXPECT_EQ(listing.recordNumber(), whole[0].recordNumber()) << form.name << form.city;
        ASSERT_TRUE(database->next(listing));
        EXPECT_EQ(listing.recordNumber(), whole[1].recordNumber()) << form.name << form.city;
        ASSERT_TRUE(database->next(listing));
        EXPECT_EQ(listing.recordNumber(), whole[2].recordNumber()) << form.name << form.city;
    }
}

TEST(DatabaseEndReason, EscapeIsLookedForOncePerCandidateAndNotBySeek) {
    static int checks = 0;
    auto counting = [] {
        ++checks;
        return false;
    };
    auto database = openFormat2();
    ListingRecord query = buildQuery(Form().name("BOYD"));
    database->start(&query, SearchKind::Search);
    ListingRecord listing;
    listing.clear();
    setEscapeCheck(counting);
    ASSERT_TRUE(database->first(listing));
    EXPECT_EQ(checks, 1);
    ListingRecord kept = listing;
    checks = 0;
    database->seek(kept, true);
    EXPECT_EQ(checks, 0);
    // An impossible search stops at once without taking a typed key.
    ListingRecord unknownCity = buildQuery(Form().city("NO SUCH TOWN"));
    database->start(&unknownCity, SearchKind::Search);
    EXPECT_FALSE(database->first(listing));
    setEscapeCheck(nullptr);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(database->endReason(), ScanEnd::EndOfResults);
}

}  // namespace
}  // namespace vx
