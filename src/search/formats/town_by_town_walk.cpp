#include "search/formats/town_by_town_walk.h"

#include <cstring>

#include "search/database/listing_codec.h"
#include "search/tables/address_index.h"

namespace vx {

void TownByTownWalk::setTowns(std::int32_t first, std::int32_t last) {
    firstTown_ = first;
    lastTown_ = last;
    town_ = first - 1;
}

bool TownByTownWalk::nameOf(std::int32_t town, BudgetString& name) {
    std::string_view text;
    if (town < 0 || !codec_.townName(static_cast<std::uint32_t>(town), text)) return false;
    name.assign(text.data(), text.size());
    return true;
}

bool TownByTownWalk::repeatsPreviousName(std::int32_t town) {
    if (town <= firstTown_) return false;
    BudgetString name;
    BudgetString before;
    return nameOf(town, name) && nameOf(town - 1, before) && name == before;
}

std::int32_t TownByTownWalk::firstOfItsName(std::int32_t town) {
    while (repeatsPreviousName(town)) --town;
    return town;
}

std::int32_t TownByTownWalk::enterTown(std::int32_t town, const ListingRecord* listing) {
    BudgetString name;
    if (!nameOf(town, name)) return -1;
    AddressKey key{name, street_, houseNumber_, -1};
    if (listing != nullptr) {
        key.street = {listing->street, strnlen(listing->street, sizeof listing->street)};
        key.houseNumber = listing->houseNumber();
        key.recordNumber = listing->recordNumber();
    }
    return addresses_.startInTown(key, street_);
}

std::int32_t TownByTownWalk::forwardFrom(std::int32_t town) {
    for (; town <= lastTown_; ++town) {
        if (repeatsPreviousName(town)) continue;
        std::int32_t posting = enterTown(town, nullptr);
        if (posting >= 0) {
            town_ = town;
            return posting;
        }
    }
    town_ = lastTown_ + 1;
    return -1;
}

std::int32_t TownByTownWalk::backwardFrom(std::int32_t town) {
    for (; town >= firstTown_; --town) {
        town = firstOfItsName(town);
        std::int32_t last = enterTown(town, nullptr);
        if (last < 0) continue;
        // The town's run ends where next finds no more; the index stays on
        // the last posting.
        for (std::int32_t posting = addresses_.next(); posting >= 0; posting = addresses_.next()) {
            last = posting;
        }
        town_ = town;
        return last;
    }
    town_ = firstTown_ - 1;
    return -1;
}

std::int32_t TownByTownWalk::start(const ListingRecord& query) {
    street_.assign(query.street, strnlen(query.street, sizeof query.street));
    houseNumber_ = query.houseNumber();
    return forwardFrom(firstTown_);
}

std::int32_t TownByTownWalk::next() {
    if (town_ > lastTown_) return -1;
    if (town_ < firstTown_) return forwardFrom(firstTown_);
    std::int32_t posting = addresses_.next();
    return posting >= 0 ? posting : forwardFrom(town_ + 1);
}

std::int32_t TownByTownWalk::previous() {
    if (town_ < firstTown_) return -1;
    if (town_ > lastTown_) return backwardFrom(lastTown_);
    std::int32_t posting = addresses_.previous();
    return posting >= 0 ? posting : backwardFrom(town_ - 1);
}

std::int32_t TownByTownWalk::seekListing(std::uint32_t townIndex, const ListingRecord& listing) {
    auto town = static_cast<std::int32_t>(townIndex);
    if (town < firstTown_ || town > lastTown_) return -1;
    town_ = firstOfItsName(town);
    return enterTown(town_, &listing);
}

}  // namespace vx
