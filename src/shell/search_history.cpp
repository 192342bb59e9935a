#include "shell/search_history.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace vx {
namespace {

std::unique_ptr<SearchHistory> theHistory;

bool sameBytes(const ListingRecord& a, const ListingRecord& b) {
    return std::memcmp(&a, &b, sizeof(ListingRecord)) == 0;
}

}  // namespace

void SearchHistory::addQuery(const ListingRecord& query) {
    std::erase_if(entries_, [&](const ListingRecord& held) { return sameBytes(held, query); });
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back(query);
    browsePos_ = -1;
}

const ListingRecord* SearchHistory::older() {
    if (entries_.empty()) return nullptr;
    const std::int32_t n = static_cast<std::int32_t>(entries_.size());
    browsePos_ = browsePos_ < 0 ? n - 1 : (browsePos_ + n - 1) % n;
    return &entries_[static_cast<std::size_t>(browsePos_)];
}

const ListingRecord* SearchHistory::newer() {
    if (entries_.empty()) return nullptr;
    const std::int32_t n = static_cast<std::int32_t>(entries_.size());
    browsePos_ = browsePos_ < 0 ? 0 : (browsePos_ + 1) % n;
    return &entries_[static_cast<std::size_t>(browsePos_)];
}

void SearchHistory::clear() {
    entries_.clear();
    entries_.shrink_to_fit();
    browsePos_ = -1;
}

SearchHistory& searchHistory() {
    if (!theHistory) theHistory = std::make_unique<SearchHistory>();
    return *theHistory;
}

void resetSearchHistory() { theHistory = std::make_unique<SearchHistory>(); }

void releaseSearchHistory() { theHistory.reset(); }

}  // namespace vx
