#include "output/tag_set.h"

#include "base/logical_names.h"

namespace vx {

namespace {

int compareEntries(const void* key, const void* element, void*) {
    return compareListings(*static_cast<const ListingRecord*>(key), *static_cast<const ListingRecord*>(element));
}

}  // namespace

SearchResult TagSet::find(const ListingRecord& listing) const {
    if (entries_.empty()) return {0, false};
    return binarySearch(&listing, entries_.data(), entries_.size(), sizeof(ListingRecord), compareEntries);
}

void TagSet::toggle(const ListingRecord& listing) {
    SearchResult place = find(listing);
    auto at = entries_.begin() + static_cast<std::ptrdiff_t>(place.index);
    if (place.found) {
        entries_.erase(at);
        return;
    }
    if (entries_.size() == capacity_) {
        capacity_ += kGrowthStep;
        entries_.reserve(capacity_);
        at = entries_.begin() + static_cast<std::ptrdiff_t>(place.index);
    }
    entries_.insert(at, listing);
}

bool TagSet::contains(const ListingRecord& listing) const { return find(listing).found; }

void TagSet::clear() {
    BudgetVector<ListingRecord>().swap(entries_);
    capacity_ = 0;
}

void TagSet::start(const ListingRecord*, SearchKind) {
    // Dropped first, so the old snapshot and its copy are never held at once.
    BudgetVector<ListingRecord>().swap(snapshot_);
    if (!entries_.empty()) snapshot_.assign(entries_.begin(), entries_.end());
    cursor_ = 0;
}

SearchKind TagSet::query(ListingRecord& out) const {
    out.clear();
    return SearchKind::Search;
}

bool TagSet::first(ListingRecord& out) {
    cursor_ = 0;
    if (snapshot_.empty()) return false;
    out = snapshot_[0];
    return true;
}

bool TagSet::next(ListingRecord& out) {
    if (snapshot_.empty() || cursor_ + 1 >= snapshot_.size()) {
        out.valid = 0;
        return false;
    }
    out = snapshot_[++cursor_];
    return true;
}

bool TagSet::previous(ListingRecord& out) {
    if (cursor_ == 0 || snapshot_.empty()) return false;
    out = snapshot_[--cursor_];
    return true;
}

int TagSet::seek(ListingRecord& record, bool) {
    if (snapshot_.empty()) {
        cursor_ = 0;
        return 0;
    }
    SearchResult place =
        binarySearch(&record, snapshot_.data(), snapshot_.size(), sizeof(ListingRecord), compareEntries);
    cursor_ = static_cast<std::uint32_t>(place.index);
    return static_cast<int>(cursor_);
}

std::int32_t TagSet::dateStamp() { return vx::dateStamp(); }

}  // namespace vx
