#include "search/tables/posting_index.h"

namespace vx {

BudgetVector<std::int32_t> PostingIndex::collectAll(const ListingRecord& query) {
    constexpr std::size_t kGrowth = 256;
    BudgetVector<std::int32_t> postings;
    for (std::int32_t posting = start(query); posting != -1; posting = next()) {
        if (postings.size() == postings.capacity()) postings.reserve(postings.size() + kGrowth);
        postings.push_back(posting);
    }
    return postings;
}

}  // namespace vx
