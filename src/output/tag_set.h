// The tagged entry set: listings the user tagged in any result list, from
// any database, kept in listing order. It is a record source of its own, so
// the result list and the output run read the tagged listings exactly as
// they read a database search.
//
// Tagging and reading use separate arrays. toggle and clear change the
// entries; the record-source operations read a snapshot of them taken by
// start. A list showing the tagged listings therefore keeps showing the
// same ones until it is started again, whatever is tagged meanwhile.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "base/sort_search.h"
#include "search/record_source.h"

namespace vx {

class TagSet : public RecordSource {
public:
    // The entries array grows by this many listings at a time.
    static constexpr std::uint32_t kGrowthStep = 16;

    TagSet() = default;
    TagSet(const TagSet&) = delete;
    TagSet& operator=(const TagSet&) = delete;

    // Tags an untagged listing or untags a tagged one. Two listings that
    // compareListings finds equal are the same entry.
    void toggle(const ListingRecord& listing);
    bool contains(const ListingRecord& listing) const;
    // Untags everything and gives the entries' memory back; the snapshot
    // a list is reading stays as it is.
    void clear();
    std::uint32_t count() const { return static_cast<std::uint32_t>(entries_.size()); }
    std::uint32_t capacity() const { return capacity_; }

    SourceType type() const override { return SourceType::TagSet; }
    // Both arguments are ignored: the snapshot becomes a copy of the
    // entries as they are now.
    void start(const ListingRecord* query, SearchKind kind) override;
    // The set has no query of its own: out is cleared, the kind is Search.
    SearchKind query(ListingRecord& out) const override;
    bool first(ListingRecord& out) override;
    // False on the last snapshot entry, the cursor staying there.
    bool next(ListingRecord& out) override;
    // False on the first snapshot entry, the cursor staying there.
    bool previous(ListingRecord& out) override;
    // Puts the cursor on the first snapshot entry equal to the record, or
    // on the first one ordered after it (the snapshot's count when none
    // is); the answer is that cursor. The decode flag is ignored.
    int seek(ListingRecord& record, bool decode) override;
    // Today's stamp: tagged listings are never out of date.
    std::int32_t dateStamp() override;

private:
    // Where the listing stands in the entries, or would be inserted.
    SearchResult find(const ListingRecord& listing) const;

    // Sorted in listing order, no two equal. Its room is reserved in steps
    // of kGrowthStep, so capacity_ is exact rather than the vector's guess.
    BudgetVector<ListingRecord> entries_;
    std::uint32_t capacity_ = 0;
    BudgetVector<ListingRecord> snapshot_;
    std::uint32_t cursor_ = 0;  // the snapshot entry last delivered
};

}  // namespace vx
