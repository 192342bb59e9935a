// Databases of business and residential listings with towns, streets,
// street types, publication years and employee sizes in tables of their own
// and three secondary indexes (telephone number, address, SIC code). The
// zip code lives in the town table; the postal-code variant (format 3)
// keeps a 6-character postal code in every listing instead.
#pragma once

#include <memory>
#include <string>

#include "search/formats/listing_database.h"
#include "search/formats/town_by_town_walk.h"
#include "search/tables/sic_code_range.h"
#include "search/tables/string_table.h"

namespace vx {

class Format2Database : public ListingDatabase {
public:
    explicit Format2Database(std::string basePath)
        : Format2Database(std::move(basePath), DatabaseFormat::ZipCoded) {}
    ~Format2Database() override;

    std::uint8_t type() const override { return 2; }
    void start(const ListingRecord* query, SearchKind kind) override;
    bool first(ListingRecord& out) override;
    bool next(ListingRecord& out) override;
    bool previous(ListingRecord& out) override;
    int seek(ListingRecord& record, bool decode) override;

    // Whether a SIC code filters another index, and the record numbers it
    // allows (sorted).
    bool usesSicFilter() const { return sicFilterInUse_; }
    const BudgetVector<std::int32_t>& sicFilter() const { return sicFilter_; }

protected:
    Format2Database(std::string basePath, DatabaseFormat format);
    Outcome decode(std::span<const unsigned char> record, ListingRecord& out) override;

private:
    PostingIndex* activeIndex();
    bool filteredOut(std::int32_t recordNumber) const;
    // From the active index's first posting (-1: none) on to the first match.
    bool firstFrom(std::int32_t posting, ListingRecord& out);
    // Stands the active index on the listing; search is the stored query.
    std::int32_t placeOn(const ListingRecord& listing, const ListingRecord& search);
    // The town-table entry of a listing, or -1 when it cannot be read.
    std::int32_t townOf(std::int32_t recordNumber);
    // Scans the active index in one direction from its current posting.
    bool stepByIndex(ListingRecord& out, int direction);
    void planSearch();

    bool postalCodes_;  // format 3
    // Sorted columns of the area-code table: which state codes and which
    // zip prefixes occur at all.
    std::unique_ptr<StringTable> stateKeys_;
    std::unique_ptr<StringTable> zipKeys_;
    // The walks over the address and SIC indexes that a search may lead with.
    TownByTownWalk townByTown_;
    SicCodeRange sicCodes_;
    BudgetVector<std::int32_t> sicFilter_;
    bool sicFilterInUse_ = false;
};

// The postal-code variant: same files, type 5.
class Format3Database : public Format2Database {
public:
    explicit Format3Database(std::string basePath)
        : Format2Database(std::move(basePath), DatabaseFormat::PostalCoded) {}
    std::uint8_t type() const override { return 5; }
};

}  // namespace vx
