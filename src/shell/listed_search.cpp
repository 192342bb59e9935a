#include "shell/listed_search.h"

#include "search/listing_count.h"

namespace vx {

ListedSearch::ListedSearch(const ResultRing& page) : page_(page) { query_.clear(); }

void ListedSearch::forget(const RecordSource* source) {
    if (source_ == source) source_ = nullptr;
}

void ListedSearch::beginBrowse(RecordSource* source, SearchKind kind) {
    count_.clear();
    source_ = source;
    kind_ = browseListKind(kind);
}

void ListedSearch::beginSearch(const ListingRecord& query, bool onTags) {
    count_.clear();
    query_ = query;
    kind_ = onTags ? ListKind::Tagged : formSearchListKind(query_);
    countDue_ = true;
}

void ListedSearch::startCountIfDue() {
    if (!countDue_) return;
    countDue_ = false;
    startCount();
}

void ListedSearch::startCount() {
    if (!listHasCount(kind_) || kind_ == ListKind::Tagged || source_ == nullptr) return;
    if (BackgroundCount::Work work = makeCount_(*source_, query_)) count_.start(std::move(work));
}

BackgroundCount::Work ListedSearch::countByListingCount(const RecordSource& source, const ListingRecord& query) {
    // Made here, on the thread that owns the source: it opens readings of
    // its own of the databases the source searches.
    auto count = std::make_shared<ListingCount>(source);
    if (!count->canCount()) return {};
    return [count, query](const std::atomic<bool>& stop,
                          std::atomic<std::uint64_t>& soFar) -> std::optional<std::uint64_t> {
        const CountResult result = count->run(query, stop);
        soFar.store(result.listings);
        if (result.end != ScanEnd::EndOfResults) return std::nullopt;
        return result.listings;
    };
}

}  // namespace vx
