// The address index: entries of town, street and house number, each with a
// run of 25-bit postings. One address may continue over several entries.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "search/tables/index_cursor.h"
#include "search/tables/posting_index.h"

namespace vx {

class KeyedRecordFile;

class AddressIndex : public PostingIndex {
public:
    explicit AddressIndex(std::unique_ptr<KeyedRecordFile> file);
    ~AddressIndex() override;

    // Finds the query's city, street and house number; with a recordNumber
    // other than -1 moves on to exactly that listing.
    std::int32_t start(const ListingRecord& query) override;
    std::int32_t next() override;
    std::int32_t previous() override;

private:
    // Reads the entry and stands on its first or last posting. False when it
    // cannot be read (nothing changes) or is cut short (the walk ends).
    bool enterEntry(std::int32_t entryNumber, bool atLastPosting);
    bool beginsWithCity(std::span<const unsigned char> entry) const;

    IndexCursor cursor_;
    BudgetString city_;           // of the query, compared over its length
    std::uint32_t firstBit_ = 0;  // where the current entry's postings begin
    std::int32_t posting_ = -1;
    bool positioned_ = false;
};

}  // namespace vx
