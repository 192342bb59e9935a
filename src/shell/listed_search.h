// What the result list shows: the source whose results are on it, what
// kind of list that is, the query of the last form search, and the count
// of that search made beside the screen. The page itself is the session's
// result ring.
#pragma once

#include <functional>
#include <utility>

#include "search/listing_record.h"
#include "search/record_source.h"
#include "shell/background_count.h"
#include "shell/list_footer.h"
#include "shell/result_ring.h"

namespace vx {

class ListedSearch {
public:
    // How a search on a source is counted: by default a ListingCount, made
    // here and run on the count's thread; an empty work for a source it
    // cannot count. Tests put counts of their own in.
    using CountMaker = std::function<BackgroundCount::Work(const RecordSource& source, const ListingRecord& query)>;
    static BackgroundCount::Work countByListingCount(const RecordSource& source, const ListingRecord& query);

    explicit ListedSearch(const ResultRing& page);

    // Null until a search or browse has a source to list.
    RecordSource* source() const { return source_; }
    ListKind kind() const { return kind_; }
    const ListingRecord& query() const { return query_; }
    const BackgroundCount& count() const { return count_; }
    // Whether the list may act on its page: it has a source and lines.
    bool hasLines() const { return source_ != nullptr && page_.shownLines() > 0; }

    // The source the next search lists (the current database or the tags).
    void listFrom(RecordSource* source) { source_ = source; }
    // The source is about to close: the list no longer shows it.
    void forget(const RecordSource* source);
    // A browse of the source: it shows no count.
    void beginBrowse(RecordSource* source, SearchKind kind);
    // A form search with this query on the list's source; its count starts
    // once its first page is drawn (startCountIfDue).
    void beginSearch(const ListingRecord& query, bool onTags);
    void startCountIfDue();
    // Stops the count; what it knew stays shown.
    void stopCount() { count_.stop(); }
    void setCountMaker(CountMaker maker) { makeCount_ = std::move(maker); }

private:
    void startCount();

    const ResultRing& page_;
    RecordSource* source_ = nullptr;
    ListKind kind_ = ListKind::Search;
    ListingRecord query_{};
    BackgroundCount count_;
    CountMaker makeCount_ = countByListingCount;
    // Set by a form search until its first page is drawn: the count starts
    // after it, so that the page does not wait for the count.
    bool countDue_ = false;
};

}  // namespace vx
