// The SIC-code index: entries of a code text and ascending 4-byte postings.
// The postings of one code may continue over several entries.
#pragma once

#include <cstdint>
#include <memory>

#include "search/tables/index_cursor.h"
#include "search/tables/posting_index.h"

namespace vx {

class KeyedRecordFile;

class SicIndex : public PostingIndex {
public:
    explicit SicIndex(std::unique_ptr<KeyedRecordFile> file);
    ~SicIndex() override;

    // Finds the first code of the query's sicCodes text.
    std::int32_t start(const ListingRecord& query) override;
    // Stops at the first entry whose code differs, even a longer code that
    // begins with the queried one.
    std::int32_t next() override;
    // Never goes back before the entry start found.
    std::int32_t previous() override;

    // Restarts at the first posting of the start entry and moves on to the
    // first posting not below recordNumber; -1 when there is none.
    std::int32_t seekAtLeast(std::int32_t recordNumber);

    // The postings of every code that begins with the query's first code,
    // merged into ascending order, each record number once.
    BudgetVector<std::int32_t> postingsOfCodesBeginning(const ListingRecord& query);

private:
    // Reads the entry and stands on its first or last posting. False when it
    // cannot be read (nothing changes) or holds no posting (the walk ends).
    bool enterEntry(std::int32_t entryNumber, bool atLastPosting);
    std::int32_t currentPosting() const;

    IndexCursor cursor_;
    BudgetString code_;  // key text of the start entry
    std::int32_t startEntry_ = -1;
    std::uint32_t postingsBegin_ = 0;  // byte offset of the first posting
    std::uint32_t postingsCount_ = 0;
    std::uint32_t ordinal_ = 0;  // of the current posting within its entry
    bool positioned_ = false;
};

}  // namespace vx
