// Paging a merged search as the result list does: a page of listings, then
// a seek on the page's last (or first) listing and the next page from
// there. Whatever order the members deliver in (name order, or an index's
// order for a city, telephone or SIC search), paging must show exactly
// the sequence first and next give, each listing once, forward and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "search/merged/merged_source.h"
#include "support/fixture_databases.h"
#include "support/fixture_expected.h"

namespace vx {
namespace {

using test::describe;
using test::fixtureDosBase;
using test::fixtureForms;

constexpr std::size_t kPage = 12;

using Labels = std::vector<std::string>;

std::string label(const ListingRecord& r) {
    return std::string(r.name) + "|" + r.phone + "|" + r.street + "|" + std::to_string(r.recordNumber()) + "/" +
           std::to_string(r.sourceIndex());
}

struct MemberSet {
    const char* what;
    std::vector<const char*> bases;
};

std::unique_ptr<MergedSource> openMerged(const MemberSet& set) {
    auto merged = std::make_unique<MergedSource>();
    for (const char* base : set.bases) merged->add(std::make_unique<Format2Database>(fixtureDosBase(base)));
    return merged;
}

// first, then next until the end; the records as delivered.
std::vector<ListingRecord> walkForward(MergedSource& merged) {
    std::vector<ListingRecord> all;
    ListingRecord r;
    r.clear();
    for (bool found = merged.first(r); found; found = merged.next(r)) all.push_back(r);
    return all;
}

Labels labels(const std::vector<ListingRecord>& records) {
    Labels out;
    for (const ListingRecord& r : records) out.push_back(label(r));
    return out;
}

// Pages from a kept record in one direction: up to a page of listings,
// then a seek on the last one delivered and the next page, to the end.
std::vector<ListingRecord> pageFrom(MergedSource& merged, ListingRecord kept, bool forward) {
    std::vector<ListingRecord> delivered;
    for (;;) {
        ListingRecord position = kept;
        merged.seek(position, false);
        std::size_t onPage = 0;
        ListingRecord r;
        r.clear();
        while (onPage < kPage && (forward ? merged.next(r) : merged.previous(r))) {
            delivered.push_back(r);
            ++onPage;
        }
        if (onPage < kPage) return delivered;
        kept = delivered.back();
    }
}

const std::vector<MemberSet> kMemberSets = {
    {"the merged pair", {"merge/mrga/MRGA", "merge/mrgb/MRGB"}},
    {"three members", {"merge/mrga/MRGA", "fmt2/FMT2", "merge/mrgb/MRGB"}},
};

std::vector<SearchFormTexts> everyFixtureForm() {
    std::vector<SearchFormTexts> forms;
    for (const char* folder : {"merge", "fmt2", "fmt3"}) {
        std::vector<SearchFormTexts> some = fixtureForms(folder);
        forms.insert(forms.end(), some.begin(), some.end());
    }
    return forms;
}

TEST(MergedPaging, ShowsTheWalkFromFirstForwardAndBack) {
    const std::vector<SearchFormTexts> forms = everyFixtureForm();
    ASSERT_GE(forms.size(), 40u);
    int paged = 0;
    for (const MemberSet& set : kMemberSets) {
        std::unique_ptr<MergedSource> merged = openMerged(set);
        for (const SearchFormTexts& form : forms) {
            SCOPED_TRACE(std::string(set.what) + ": " + describe(form));
            const ListingRecord query = buildQuery(form);
            merged->start(&query, SearchKind::Search);
            const std::vector<ListingRecord> walk = walkForward(*merged);
            if (walk.size() > kPage) ++paged;
            const Labels expected = labels(walk);
            if (walk.empty()) continue;

            // Forward, page after page from the first one.
            std::vector<ListingRecord> forward(walk.begin(), walk.begin() + std::min(kPage, walk.size()));
            if (walk.size() >= kPage) {
                std::vector<ListingRecord> rest = pageFrom(*merged, forward.back(), true);
                forward.insert(forward.end(), rest.begin(), rest.end());
            }
            EXPECT_EQ(labels(forward), expected);

            // Back from the last listing, as the list pages up once its
            // ring no longer holds the listings before the page.
            std::vector<ListingRecord> back = pageFrom(*merged, walk.back(), false);
            back.insert(back.begin(), walk.back());
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(labels(back), expected);

            // Turning round in the middle, at a page boundary.
            const std::size_t middle = walk.size() / 2;
            std::vector<ListingRecord> before = pageFrom(*merged, walk[middle], false);
            std::reverse(before.begin(), before.end());
            EXPECT_EQ(labels(before), labels({walk.begin(), walk.begin() + static_cast<long>(middle)}));
            std::vector<ListingRecord> after = pageFrom(*merged, walk[middle], true);
            EXPECT_EQ(labels(after), labels({walk.begin() + static_cast<long>(middle) + 1, walk.end()}));
        }
    }
    EXPECT_GE(paged, 20) << "too few queries fill more than a page for the test to mean much";
}

// From the end of the walk, previous merges backward; paging back over
// what it delivers, and forward again over it, keeps that sequence.
TEST(MergedPaging, BackFromTheEndKeepsItsOwnSequence) {
    const std::vector<SearchFormTexts> forms = everyFixtureForm();
    for (const MemberSet& set : kMemberSets) {
        std::unique_ptr<MergedSource> merged = openMerged(set);
        for (const SearchFormTexts& form : forms) {
            SCOPED_TRACE(std::string(set.what) + ": " + describe(form));
            const ListingRecord query = buildQuery(form);
            merged->start(&query, SearchKind::Search);
            walkForward(*merged);
            std::vector<ListingRecord> fromEnd;
            ListingRecord r;
            r.clear();
            while (merged->previous(r)) fromEnd.push_back(r);
            if (fromEnd.empty()) continue;

            std::vector<ListingRecord> paged(fromEnd.begin(), fromEnd.begin() + std::min(kPage, fromEnd.size()));
            if (fromEnd.size() >= kPage) {
                std::vector<ListingRecord> rest = pageFrom(*merged, paged.back(), false);
                paged.insert(paged.end(), rest.begin(), rest.end());
            }
            EXPECT_EQ(labels(paged), labels(fromEnd));
        }
    }
}

}  // namespace
}  // namespace vx
