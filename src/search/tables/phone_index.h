// The telephone-number index: entries of area code, 7-digit number and a
// run of postings whose numbers grow by small delta codes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "search/tables/index_cursor.h"
#include "search/tables/posting_index.h"

namespace vx {

class KeyedRecordFile;

class PhoneIndex : public PostingIndex {
public:
    explicit PhoneIndex(std::unique_ptr<KeyedRecordFile> file);
    ~PhoneIndex() override;

    // Finds the query's area code and typed digits; with a recordNumber of
    // -1 moves on to the first number not below the typed one, otherwise to
    // exactly that listing.
    std::int32_t start(const ListingRecord& query) override;
    std::int32_t next() override;
    std::int32_t previous() override;

    // The telephone number (7 digits, as a number) of the current posting.
    std::uint32_t currentNumber() const { return number_; }
    // The area code of the current posting's entry (3 characters).
    std::span<const unsigned char> currentArea() const { return cursor_.bytes().first(3); }

private:
    // Reads the entry and stands on its first posting. False when it cannot
    // be read (nothing changes) or is cut short (the walk ends).
    bool enterEntry(std::int32_t entryNumber);
    bool restartEntry();
    // One delta code and posting further inside the entry; false at its end.
    bool stepWithinEntry();
    bool walkToOrdinal(std::uint32_t ordinal);

    IndexCursor cursor_;
    std::uint32_t number_ = 0;
    std::int32_t posting_ = -1;
    std::uint32_t ordinal_ = 0;  // of the current posting within its entry
    bool positioned_ = false;
};

}  // namespace vx
