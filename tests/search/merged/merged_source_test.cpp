#include "search/merged/merged_source.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/fake_source.h"

namespace vx {
namespace {

using test::FakeSource;
using test::FakeSourceLog;
using test::namedListing;

using Names = std::vector<std::string>;

std::vector<ListingRecord> listings(const Names& names) {
    std::vector<ListingRecord> records;
    for (const std::string& name : names) records.push_back(namedListing(name.c_str()));
    return records;
}

std::unique_ptr<MergedSource> mergedOver(const std::vector<Names>& members, FakeSourceLog* log = nullptr) {
    auto merged = std::make_unique<MergedSource>();
    for (const Names& names : members) merged->add(std::make_unique<FakeSource>(listings(names), log));
    return merged;
}

// "NAME/member" for each delivered listing.
std::string label(const ListingRecord& r) { return std::string(r.name) + "/" + std::to_string(r.sourceIndex()); }

std::vector<ListingRecord> runForward(MergedSource& merged) {
    ListingRecord query;
    query.clear();
    merged.start(&query, SearchKind::Search);
    std::vector<ListingRecord> results;
    ListingRecord r;
    r.clear();
    for (bool more = merged.first(r); more; more = merged.next(r)) results.push_back(r);
    EXPECT_EQ(r.valid, 0);
    return results;
}

Names labels(const std::vector<ListingRecord>& records) {
    Names out;
    for (const ListingRecord& r : records) out.push_back(label(r));
    return out;
}

struct MergeCase {
    const char* what;
    std::vector<Names> members;
    Names expected;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.what; }

class MergedOrder : public testing::TestWithParam<MergeCase> {};

TEST_P(MergedOrder, DeliversOneSortedListWithoutDuplicates) {
    auto merged = mergedOver(GetParam().members);
    EXPECT_EQ(labels(runForward(*merged)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Members, MergedOrder,
    testing::Values(MergeCase{"one member", {{"ADAMS", "BAKER", "CLARK"}}, {"ADAMS/0", "BAKER/0", "CLARK/0"}},
                    MergeCase{"shared listing comes from the lower member",
                              {{"ADAMS", "BAKER", "CLARK"}, {"BAKER", "DAVIS"}},
                              {"ADAMS/0", "BAKER/0", "CLARK/0", "DAVIS/1"}},
                    MergeCase{"lower member later in the order",
                              {{"MOORE", "YOUNG"}, {"ADAMS", "MOORE"}},
                              {"ADAMS/1", "MOORE/0", "YOUNG/0"}},
                    MergeCase{"three members holding the same listings",
                              {{"BAKER", "KING"}, {"BAKER", "KING"}, {"ADAMS", "BAKER", "KING", "WOOD"}},
                              {"ADAMS/2", "BAKER/0", "KING/0", "WOOD/2"}},
                    MergeCase{"empty members take no part", {{}, {"ADAMS"}, {}}, {"ADAMS/1"}},
                    MergeCase{"nothing anywhere", {{}, {}}, {}}, MergeCase{"no member at all", {}, {}}),
    [](const testing::TestParamInfo<MergeCase>& info) { return "case" + std::to_string(info.index); });

TEST(MergedSource, ResultsRecordWhatEachMemberHadReady) {
    auto merged = mergedOver({{"ADAMS", "BAKER", "CLARK"}, {"BAKER", "DAVIS"}});
    std::vector<ListingRecord> results = runForward(*merged);
    ASSERT_EQ(results.size(), 4u);

    struct Expected {
        std::int32_t recordNumber;
        std::int32_t positions[5];
    };
    const Expected expected[] = {
        {0, {0, 0, -1, -1, -1}},   // ADAMS, B holding BAKER
        {1, {1, 0, -1, -1, -1}},   // BAKER from both
        {2, {2, 1, -1, -1, -1}},   // CLARK, B holding DAVIS
        {1, {-1, 1, -1, -1, -1}},  // DAVIS, A run out
    };
    for (std::size_t k = 0; k < results.size(); ++k) {
        EXPECT_EQ(results[k].recordNumber(), expected[k].recordNumber) << k;
        for (int j = 0; j < 5; ++j) EXPECT_EQ(results[k].sourcePosition(j), expected[k].positions[j]) << k;
    }
}

// The result list keeps delivered records and, to fetch more, seeks on one
// of them and goes on with next or previous.
TEST(MergedSource, SeekOnAKeptResultContinuesTheMergedOrder) {
    const std::vector<Names> members = {
        {"ADAMS", "BAKER", "EVANS", "GREEN"}, {"BAKER", "CLARK", "DAVIS"}, {"CLARK", "HAYES"}};
    auto merged = mergedOver(members);
    const std::vector<ListingRecord> all = runForward(*merged);
    ASSERT_EQ(labels(all), (Names{"ADAMS/0", "BAKER/0", "CLARK/1", "DAVIS/1", "EVANS/0", "GREEN/0", "HAYES/2"}));

    // The same listings fetched backward carry other look-ahead positions:
    // members that ran out did so at the beginning.
    std::vector<ListingRecord> fetchedBackward(all.size());
    fetchedBackward.back() = all.back();
    ListingRecord last = all.back();
    merged->seek(last, false);
    for (std::size_t k = all.size() - 1; k-- > 0;) {
        ASSERT_TRUE(merged->previous(fetchedBackward[k]));
        EXPECT_EQ(label(fetchedBackward[k]), label(all[k]));
    }

    // Every member has run out by now; each seek brings them back.
    for (std::size_t n = 0; n < 2 * all.size(); ++n) {
        std::size_t k = n % all.size();
        ListingRecord kept = n < all.size() ? all[k] : fetchedBackward[k];
        merged->seek(kept, false);
        std::vector<ListingRecord> after;
        ListingRecord r;
        while (merged->next(r)) after.push_back(r);
        EXPECT_EQ(labels(after), labels({all.begin() + static_cast<long>(k) + 1, all.end()}))
            << "after " << label(all[k]);

        kept = n < all.size() ? all[k] : fetchedBackward[k];
        merged->seek(kept, false);
        Names before;
        while (merged->previous(r)) before.push_back(label(r));
        Names expectedBefore = labels({all.begin(), all.begin() + static_cast<long>(k)});
        std::reverse(expectedBefore.begin(), expectedBefore.end());
        EXPECT_EQ(before, expectedBefore) << "before " << label(all[k]);
    }
}

TEST(MergedSource, AllMembersExhaustedAnswersFalse) {
    auto merged = mergedOver({{"ADAMS"}, {"BAKER"}});
    runForward(*merged);
    ListingRecord r = namedListing("X");
    r.valid = 1;
    EXPECT_FALSE(merged->next(r));
    EXPECT_EQ(r.valid, 0);
}

// Escape in one member ends the merged call, not just that member's part
// of it; the next call goes on where the merge stood, losing nothing.
TEST(MergedSource, EscapeInAMemberEndsTheMergedCall) {
    auto merged = std::make_unique<MergedSource>();
    auto first = std::make_unique<FakeSource>(listings({"ADAMS", "CLARK", "EVANS"}));
    auto second = std::make_unique<FakeSource>(listings({"BAKER", "DAVIS"}));
    FakeSource& aborting = *second;
    merged->add(std::move(first));
    merged->add(std::move(second));
    ListingRecord query;
    query.clear();
    merged->start(&query, SearchKind::Search);
    ListingRecord r;
    r.clear();
    ASSERT_TRUE(merged->first(r));
    ASSERT_TRUE(merged->next(r));
    EXPECT_EQ(label(r), "BAKER/1");
    aborting.abortAt(1);  // DAVIS
    EXPECT_FALSE(merged->next(r));
    EXPECT_EQ(r.valid, 0);
    EXPECT_EQ(merged->endReason(), ScanEnd::Aborted);
    Names rest;
    for (bool more = merged->next(r); more; more = merged->next(r)) rest.push_back(label(r));
    EXPECT_EQ(rest, (Names{"CLARK/0", "DAVIS/1", "EVANS/0"}));
    EXPECT_EQ(merged->endReason(), ScanEnd::EndOfResults);
}

// Damage met by any member is the merged search's: it delivers what the
// members found and says at its end why listings may be missing.
TEST(MergedSource, DamageInAMemberIsTheMergedSearchs) {
    for (int damaged : {-1, 0, 1}) {
        auto merged = std::make_unique<MergedSource>();
        for (int i = 0; i < 2; ++i) {
            auto member = std::make_unique<FakeSource>(listings({i == 0 ? "ADAMS" : "BAKER"}));
            if (i == damaged) member->meetDamage();
            merged->add(std::move(member));
        }
        EXPECT_EQ(runForward(*merged).size(), 2u) << damaged;
        EXPECT_EQ(merged->metDamage(), damaged >= 0) << damaged;
        EXPECT_EQ(merged->endReason(), damaged >= 0 ? ScanEnd::Damaged : ScanEnd::EndOfResults) << damaged;
    }
}

TEST(MergedSource, SixthMemberIsDestroyed) {
    FakeSourceLog log;
    auto merged = std::make_unique<MergedSource>();
    for (int i = 0; i < 6; ++i) {
        merged->add(std::make_unique<FakeSource>(listings({"M" + std::to_string(i)}), &log));
    }
    EXPECT_EQ(merged->memberCount(), 5);
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_EQ(labels(runForward(*merged)), (Names{"M0/0", "M1/1", "M2/2", "M3/3", "M4/4"}));
    EXPECT_EQ(log.startedKinds.size(), 5u);

    merged.reset();
    EXPECT_EQ(log.destroyed, 6);  // the members go with the merge
}

TEST(MergedSource, StreetAndPhoneBrowsesRunInTheSupplyingMemberAlone) {
    for (SearchKind kind : {SearchKind::BrowseStreet, SearchKind::BrowsePhone}) {
        FakeSourceLog logs[2];
        MergedSource merged;
        merged.add(std::make_unique<FakeSource>(listings({"ADAMS", "BAKER"}), &logs[0]));
        merged.add(std::make_unique<FakeSource>(listings({"CLARK", "DAVIS", "EVANS"}), &logs[1]));

        ListingRecord from = namedListing("DAVIS");
        from.setSourceIndex(1);
        from.setRecordNumber(1);
        from.valid = 1;
        merged.start(&from, kind);

        EXPECT_TRUE(logs[0].startedKinds.empty());
        EXPECT_EQ(logs[1].startedKinds, std::vector<SearchKind>{kind});
        ListingRecord stored;
        EXPECT_EQ(merged.query(stored), kind);
        EXPECT_STREQ(stored.name, "DAVIS");

        // The delegate alone delivers, and its listings name it.
        ListingRecord r;
        r.clear();
        r.setSourceIndex(0);
        Names delivered;
        for (bool more = merged.first(r); more; more = merged.next(r)) delivered.push_back(label(r));
        EXPECT_EQ(delivered, (Names{"CLARK/1", "DAVIS/1", "EVANS/1"}));
        EXPECT_TRUE(merged.previous(r));
        EXPECT_EQ(label(r), "EVANS/1");

        // An ordinary search ends the delegation.
        runForward(merged);
        EXPECT_EQ(logs[0].startedKinds.size(), 1u);
    }
}

TEST(MergedSource, BrowseFromAListingOfNoMemberDeliversNothing) {
    auto merged = mergedOver({{"ADAMS"}});
    ListingRecord from = namedListing("ADAMS");
    from.setSourceIndex(3);
    merged->start(&from, SearchKind::BrowseStreet);
    ListingRecord r;
    EXPECT_FALSE(merged->first(r));
    EXPECT_FALSE(merged->next(r));
    EXPECT_EQ(r.valid, 0);
}

TEST(MergedSource, KindsPassedToTheMembers) {
    struct Case {
        SearchKind given;
        SearchKind passed;
    };
    for (const Case& c :
         {Case{SearchKind::Search, SearchKind::Search}, Case{SearchKind::SearchNamesOnly, SearchKind::Search},
          Case{SearchKind::BrowseFromName, SearchKind::BrowseFromName}}) {
        FakeSourceLog log;
        auto merged = mergedOver({{"A"}, {"B"}}, &log);
        ListingRecord query = namedListing("A");
        merged->start(&query, c.given);
        EXPECT_EQ(log.startedKinds, (std::vector<SearchKind>{c.passed, c.passed}));

        // Without a query only the stored kind changes.
        merged->start(nullptr, SearchKind::BrowseStreet);
        EXPECT_EQ(log.startedKinds.size(), 2u);
    }
}

TEST(MergedSource, TypeAndDateStamp) {
    MergedSource merged;
    EXPECT_EQ(merged.type(), SourceType::Merged);
    merged.add(std::make_unique<FakeSource>(listings({"A"}), nullptr, 742588));
    merged.add(std::make_unique<FakeSource>(listings({"B"}), nullptr, 700000));
    EXPECT_EQ(merged.dateStamp(), 742588);
}

}  // namespace
}  // namespace vx
