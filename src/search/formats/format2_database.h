// Databases of business and residential listings with towns, streets,
// street types, publication years and employee sizes in tables of their own
// and three secondary indexes (telephone number, address, SIC code). The
// zip code lives in the town table; the postal-code variant (format 3)
// keeps a 6-character postal code in every listing instead.
#pragma once

#include <memory>
#include <string>

#include "search/formats/listing_database.h"
#include "search/tables/address_index.h"
#include "search/tables/phone_index.h"
#include "search/tables/sic_index.h"
#include "search/tables/string_table.h"

namespace vx {

class Format2Database : public ListingDatabase {
public:
    explicit Format2Database(std::string basePath) : Format2Database(std::move(basePath), false) {}
    ~Format2Database() override;

    std::uint8_t type() const override { return 2; }
    void start(const ListingRecord* query, SearchKind kind) override;
    bool first(ListingRecord& out) override;
    bool next(ListingRecord& out) override;
    bool previous(ListingRecord& out) override;
    int seek(ListingRecord& record, bool decode) override;

    // The record numbers a SIC code allows next to another index; empty when
    // the search uses no such filter.
    const BudgetVector<std::int32_t>& sicFilter() const { return sicFilter_; }

protected:
    Format2Database(std::string basePath, bool postalCodes);
    Outcome decode(std::span<const unsigned char> record, ListingRecord& out) override;

private:
    PostingIndex* activeIndex();
    bool filteredOut(std::int32_t recordNumber) const;
    // Scans the active index in one direction from its current posting.
    bool stepByIndex(ListingRecord& out, int direction);
    void planSearch();
    // Town entry parts, cut to the record's fields.
    struct Town {
        char name[sizeof(ListingRecord::city)];
        char zip[6];
        char area[4];
        char state[3];
    };
    bool readTown(std::int32_t entry, Town& town);
    // Street name and street type, from the tables or inline in the listing.
    void buildStreet(StoredListing& listing, ListingRecord& out);

    bool postalCodes_;  // format 3
    std::unique_ptr<StringTable> areas_;
    std::unique_ptr<StringTable> towns_;
    std::unique_ptr<StringTable> streets_;
    std::unique_ptr<StringTable> streetTypes_;
    std::unique_ptr<StringTable> publications_;
    std::unique_ptr<StringTable> employees_;
    std::unique_ptr<StringTable> stateKeys_;
    std::unique_ptr<StringTable> zipKeys_;
    std::unique_ptr<PhoneIndex> phoneIndex_;
    std::unique_ptr<AddressIndex> addressIndex_;
    std::unique_ptr<SicIndex> sicIndex_;
    BudgetVector<std::int32_t> sicFilter_;
};

// The postal-code variant: same files, type 5.
class Format3Database : public Format2Database {
public:
    explicit Format3Database(std::string basePath) : Format2Database(std::move(basePath), true) {}
    std::uint8_t type() const override { return 5; }
};

}  // namespace vx
