// The queries of the last 30 form searches, oldest first, no two alike in
// all 175 bytes. The search form walks through them with PgUp/PgDn (one
// row) and Ctrl-PgUp/Ctrl-PgDn (the whole query). The walk wraps: after the
// oldest comes the newest again, and the other way round.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "search/listing_record.h"

namespace vx {

class SearchHistory : public Budgeted {
public:
    static constexpr std::uint32_t kMaxEntries = 30;

    // Remembers a query as the newest entry. An equal entry already held
    // moves to the newest place instead of being added twice; with the
    // history full, the oldest is dropped. The walk starts afresh.
    void addQuery(const ListingRecord& query);
    // Step the walk and return the entry there; null while empty. The first
    // step after addQuery lands on the newest (older) or oldest (newer).
    const ListingRecord* older();
    const ListingRecord* newer();

    void clear();
    std::uint32_t count() const { return static_cast<std::uint32_t>(entries_.size()); }
    // 0 is the oldest.
    const ListingRecord& entry(std::uint32_t i) const { return entries_[i]; }
    // The entry last recalled; -1 when none.
    std::int32_t browsePos() const { return browsePos_; }

private:
    BudgetVector<ListingRecord> entries_;
    std::int32_t browsePos_ = -1;
};

// The run's history: emptied at start-up, released on the way out of the
// process (exitProgram), whatever way that is.
SearchHistory& searchHistory();
void resetSearchHistory();
void releaseSearchHistory();

}  // namespace vx
