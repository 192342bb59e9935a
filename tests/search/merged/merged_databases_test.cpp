// The merged search over the fixture pair of real databases, where a member
// scanning a name range stops at the first name past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search/merged/merged_source.h"
#include "support/fixture_databases.h"

namespace vx {
namespace {

using test::deliverAll;
using test::fixtureDosBase;
using test::Form;

std::string label(const ListingRecord& r) {
    return std::string(r.name) + " " + r.phone + "/" + std::to_string(r.sourceIndex());
}

std::vector<std::string> labels(std::vector<ListingRecord>::const_iterator begin,
                                std::vector<ListingRecord>::const_iterator end) {
    std::vector<std::string> out;
    for (auto it = begin; it != end; ++it) out.push_back(label(*it));
    return out;
}

// Paging as the result list does: seek on a kept result, then next or
// previous. Member 0's names end before member 1's, so the later results
// were delivered after member 0 had run out.
TEST(MergedDatabases, SeekOnAKeptResultContinuesTheMergedOrder) {
    MergedSource merged;
    merged.add(std::make_unique<Format2Database>(fixtureDosBase("merge/mrga/MRGA")));
    merged.add(std::make_unique<Format2Database>(fixtureDosBase("merge/mrgb/MRGB")));
    const std::vector<ListingRecord> all = deliverAll(merged, Form().name("J"));
    ASSERT_GE(all.size(), 10u);
    ASSERT_EQ(all.back().sourcePosition(0), -1);

    for (std::size_t k = 0; k < all.size(); ++k) {
        SCOPED_TRACE("kept result " + std::to_string(k) + ": " + label(all[k]));
        ListingRecord r = all[k];
        merged.seek(r, false);
        std::vector<std::string> after;
        while (merged.next(r)) after.push_back(label(r));
        EXPECT_EQ(after, labels(all.begin() + static_cast<long>(k) + 1, all.end()));

        r = all[k];
        merged.seek(r, false);
        std::vector<std::string> before;
        while (merged.previous(r)) before.push_back(label(r));
        std::vector<std::string> expected = labels(all.begin(), all.begin() + static_cast<long>(k));
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(before, expected);
    }
}

}  // namespace
}  // namespace vx
