// Databases of business and residential listings with towns, streets,
// street types, publication years and employee sizes in tables of their own
// and three secondary indexes (telephone number, address, SIC code). The
// zip code lives in the town table; the postal-code variant (format 3)
// keeps a 6-character postal code in every listing instead.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search/formats/listing_database.h"
#include "search/formats/town_by_town_walk.h"
#include "search/tables/sic_code_range.h"
#include "search/tables/string_table.h"

namespace vx {

class PhoneIndex;

class Format2Database : public ListingDatabase {
public:
    explicit Format2Database(std::string basePath) : Format2Database(std::move(basePath), DatabaseFormat::ZipCoded) {}
    ~Format2Database() override;

    SourceType type() const override { return SourceType::Format2; }
    void start(const ListingRecord* query, SearchKind kind) override;
    bool first(ListingRecord& out) override;
    bool next(ListingRecord& out) override;
    bool previous(ListingRecord& out) override;
    int seek(ListingRecord& record, bool decode) override;
    std::optional<std::uint64_t> countFromIndex() override;

    // Whether a SIC code filters another index, and the record numbers it
    // allows (sorted).
    bool usesSicFilter() const { return sicFilterInUse_; }
    const BudgetVector<std::int32_t>& sicFilter() const { return sicFilter_; }

protected:
    Format2Database(std::string basePath, DatabaseFormat format);
    Outcome match(std::span<const unsigned char> record, ListingRecord& out) override;
    bool substringDecidesFirst() const override {
        return plan_.hasSubstring() && !plan_.nameGiven && !plan_.impossible && plan_.activeIndex == ActiveIndex::None;
    }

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
    // Escape stopped the scan before the posting: the next step in the same
    // direction takes it first, so it is not lost.
    void holdPosting(std::int32_t posting, int direction);
    // The index's next posting in the direction, the held one first.
    std::int32_t stepIndex(PostingIndex& index, int direction);
    void planSearch();
    bool phoneRangeIsEmpty(PostingIndex& index);
    void addMatchKey(ActiveIndex alone, PhoneIndex* phones, std::int32_t posting);
    StringTable& stateKeys();
    StringTable& zipKeys();
    TownByTownWalk& townByTown();
    SicCodeRange& sicCodes();
    // Which index alone answers the started search, or none.
    ActiveIndex indexAnsweringAlone() const;

    bool postalCodes_;  // format 3
    // Sorted columns of the area-code table: which state codes and which
    // zip prefixes occur at all. Made when a search first asks.
    std::unique_ptr<StringTable> stateKeys_;
    std::unique_ptr<StringTable> zipKeys_;
    // The walks over the address and SIC indexes that a search may lead
    // with, made (and their index files opened) when one first does.
    std::optional<TownByTownWalk> townByTown_;
    std::optional<SicCodeRange> sicCodes_;
    BudgetVector<std::int32_t> sicFilter_;
    bool sicFilterInUse_ = false;
    std::int32_t heldPosting_ = -1;
    int heldDirection_ = 0;
    // The started search's index showed it has nothing to deliver.
    bool nothingToDeliver_ = false;
};

// The postal-code variant: same files, type 5.
class Format3Database : public Format2Database {
public:
    explicit Format3Database(std::string basePath)
        : Format2Database(std::move(basePath), DatabaseFormat::PostalCoded) {}
    SourceType type() const override { return SourceType::Format3; }
};

}  // namespace vx
