// The address index: entries of town, street and house number, each with a
// run of 25-bit postings. One address may continue over several entries.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "search/tables/index_cursor.h"
#include "search/tables/posting_index.h"

namespace vx {

class KeyedRecordFile;

// Where to stand in the address index: the first posting of the address, or
// with a recordNumber other than -1 exactly that listing's posting.
struct AddressKey {
    std::string_view town;
    std::string_view street;        // empty: the town's first entry
    std::uint32_t houseNumber = 0;  // 0: the street's first entry
    std::int32_t recordNumber = -1;
};

class AddressIndex : public PostingIndex {
public:
    explicit AddressIndex(std::unique_ptr<KeyedRecordFile> file);
    ~AddressIndex() override;

    // Finds the query's city, street and house number; with a recordNumber
    // other than -1 moves on to exactly that listing. The walk goes on
    // through every entry whose town begins with the query's city.
    std::int32_t start(const ListingRecord& query) override;
    // Finds the address within one town: the walk goes on through the
    // entries of exactly that town whose street begins with streetPrefix,
    // and -1 when the address found is not one of them.
    std::int32_t startInTown(const AddressKey& key, std::string_view streetPrefix);
    std::int32_t next() override;
    std::int32_t previous() override;

    // The current entry's address: town, NUL, street, NUL, house number.
    std::span<const unsigned char> currentAddress() const { return cursor_.bytes().first(firstBit_ / 8); }

    // Lets the walk from here on run through every town that begins with
    // city, as after a start with that city.
    void widenToCity(std::string_view city);

private:
    // Stands on the first posting for the key; -1 when there is none.
    std::int32_t position(const AddressKey& key);
    // Moves forward to the wanted posting (none for -1), within the limit.
    std::int32_t moveTo(std::int32_t wanted);
    // The entry found for a key with a house number, or the one before it
    // when that one holds the same town and street (the house number may lie
    // in its run).
    std::int32_t stepBackWithinStreet(std::int32_t found, const AddressKey& key);
    // Reads the entry and stands on its first or last posting. False when it
    // cannot be read (nothing changes) or is cut short (the walk ends).
    bool enterEntry(std::int32_t entryNumber, bool atLastPosting);
    bool withinWalk(std::span<const unsigned char> entry) const;

    IndexCursor cursor_;
    // The walk's bounds: entries whose town begins with city_ or, for a
    // walk in one town, whose town is city_ and whose street begins with
    // street_.
    BudgetString city_;
    bool oneTown_ = false;
    BudgetString street_;
    std::uint32_t firstBit_ = 0;  // where the current entry's postings begin
    std::int32_t posting_ = -1;
    bool positioned_ = false;
};

}  // namespace vx
