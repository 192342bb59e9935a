// A City text with a street, searched through the address index: the City
// text may begin several town names, and each town has its own run of the
// street in the index, so the towns are walked one after the other in the
// order of the town table, each from its own seek of the street. Walking
// the index from one seek would stop at the first street of the first town
// that does not match, and miss the street in every later town.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "search/tables/posting_index.h"

namespace vx {

class AddressIndex;
class ListingCodec;

class TownByTownWalk : public PostingIndex {
public:
    TownByTownWalk(AddressIndex& addresses, ListingCodec& codec) : addresses_(addresses), codec_(codec) {}

    // The town-table entries the City text begins; set before start.
    void setTowns(std::int32_t first, std::int32_t last);

    // The query's street and house number, in every town of the range.
    std::int32_t start(const ListingRecord& query) override;
    // On through the town's matching entries, then into the next town (or
    // back into the previous one, from its end); -1 when no town is left.
    std::int32_t next() override;
    std::int32_t previous() override;

    // Stands on exactly the listing (a delivered one, in town entry
    // townIndex) and goes on from there with the same towns and street.
    std::int32_t seekListing(std::uint32_t townIndex, const ListingRecord& listing);

private:
    // The town's name into name; false when the entry cannot be read.
    bool nameOf(std::int32_t town, BudgetString& name);
    // Entries of one name follow each other in the table; the walk visits
    // each name once, at its first entry in the range.
    bool repeatsPreviousName(std::int32_t town);
    std::int32_t firstOfItsName(std::int32_t town);
    std::int32_t enterTown(std::int32_t town, const ListingRecord* listing);
    std::int32_t forwardFrom(std::int32_t town);
    std::int32_t backwardFrom(std::int32_t town);

    AddressIndex& addresses_;
    ListingCodec& codec_;
    std::int32_t firstTown_ = 0;
    std::int32_t lastTown_ = -1;
    // The town walked now; one before the first or one past the last when
    // the walk ran out on that side.
    std::int32_t town_ = -1;
    BudgetString street_;
    std::uint32_t houseNumber_ = 0;
};

}  // namespace vx
