#include "search/listing_count.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "base/platform/process.h"
#include "search/formats/listing_database.h"
#include "search/merged/merged_source.h"
#include "search/shared_listings.h"

namespace vx {

namespace {

// Listings handed from a member's walk to the merge at a time, and how
// many such blocks a walk may run ahead of the merge.
constexpr std::size_t kBlockListings = 512;
constexpr std::size_t kBlocksAhead = 4;

unsigned processorsForCounting() { return std::clamp(platform::usableProcessors(), 1u, 8u); }

ScanEnd endOf(const ListingDatabase& database) {
    if (database.endReason() == ScanEnd::Aborted) return ScanEnd::Aborted;
    return database.metDamage() ? ScanEnd::Damaged : ScanEnd::EndOfResults;
}

// One database by its fastest path: an index's postings, the threaded scan
// of the names, or else the search itself.
// With keys, every listing counted adds its key (see MatchKeys).
CountResult countAlone(ListingDatabase& database, const ListingRecord& query, SearchKind kind, unsigned threads,
                       MatchKeys* keys = nullptr) {
    database.start(&query, kind);
    database.gatherMatchKeys(keys);
    std::optional<std::uint64_t> counted = database.countFromIndex();
    if (!counted) counted = threads > 1 ? database.countInParallel(threads) : database.countOnThisThread();
    CountResult result;
    if (counted) {
        result.listings = *counted;
    } else {
        ListingRecord listing;
        listing.clear();
        for (bool found = database.first(listing); found; found = database.next(listing)) {
            ++result.listings;
            if (keys != nullptr) keys->add(MatchKeys::Kind::Listing, listingKey(listing));
        }
    }
    database.gatherMatchKeys(nullptr);
    result.end = endOf(database);
    return result;
}

// The worse of two ends: Escape first, then damage.
ScanEnd worse(ScanEnd a, ScanEnd b) {
    if (a == ScanEnd::Aborted || b == ScanEnd::Aborted) return ScanEnd::Aborted;
    if (a == ScanEnd::Damaged || b == ScanEnd::Damaged) return ScanEnd::Damaged;
    return ScanEnd::EndOfResults;
}

// Databases whose area-code tables have no code in common hold no equal
// listings (the merge's order compares the telephone number).
bool shareNoAreaCode(const std::vector<ListingDatabase*>& databases) {
    std::set<std::string> seen;
    for (ListingDatabase* database : databases) {
        std::optional<std::vector<std::string>> codes = database->areaCodes();
        if (!codes) return false;
        std::set<std::string> own(codes->begin(), codes->end());
        for (const std::string& code : own) {
            if (!seen.insert(code).second) return false;
        }
    }
    return true;
}

// One member's matches in delivery order, walked on a thread of its own and
// handed over a block at a time.
class MatchBlocks {
public:
    void put(std::vector<ListingRecord>&& block) {
        std::unique_lock<std::mutex> lock(mutex_);
        roomLeft_.wait(lock, [&] { return full_.size() < kBlocksAhead || cancelled_; });
        if (cancelled_) return;
        full_.push_back(std::move(block));
        ready_.notify_one();
    }
    void finish(ScanEnd end) {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        end_ = end;
        ready_.notify_one();
    }
    // The next block; false once the walk has ended and every block is taken.
    bool take(std::vector<ListingRecord>& block) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return !full_.empty() || finished_; });
        if (full_.empty()) return false;
        block = std::move(full_.front());
        full_.pop_front();
        roomLeft_.notify_one();
        return true;
    }
    void cancel() {
        const std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
        roomLeft_.notify_one();
    }
    ScanEnd end() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return end_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable roomLeft_;
    std::deque<std::vector<ListingRecord>> full_;
    bool finished_ = false;
    bool cancelled_ = false;
    ScanEnd end_ = ScanEnd::EndOfResults;
};

void walkMatches(ListingDatabase& database, const ListingRecord& query, const std::atomic<bool>& stop,
                 MatchBlocks& blocks) {
    const StopFlagScope scope(stop);
    database.start(&query, SearchKind::Search);
    std::vector<ListingRecord> block;
    block.reserve(kBlockListings);
    ListingRecord listing;
    listing.clear();
    for (bool found = database.first(listing); found; found = database.next(listing)) {
        block.push_back(listing);
        if (block.size() == kBlockListings) {
            blocks.put(std::move(block));
            block.clear();
            block.reserve(kBlockListings);
        }
    }
    if (!block.empty()) blocks.put(std::move(block));
    blocks.finish(endOf(database));
}

// What one member has ready for the merge.
struct MemberHead {
    MatchBlocks* blocks = nullptr;
    std::vector<ListingRecord> block;
    std::size_t at = 0;
    bool held = false;

    void advance() {
        if (++at < block.size()) return;
        at = 0;
        held = blocks->take(block) && !block.empty();
    }
    const ListingRecord& listing() const { return block[at]; }
};

// The merge of the members' matches as the merged search makes it, with
// only the count kept: the smallest listing ready comes out, and every
// member holding a listing not above it moves on.
CountResult mergedWalkLength(const std::vector<std::unique_ptr<ListingDatabase>>& members, const ListingRecord& query,
                             const std::atomic<bool>& stop) {
    std::vector<MatchBlocks> blocks(members.size());
    std::vector<std::thread> walks;
    for (std::size_t i = 0; i < members.size(); ++i) {
        walks.emplace_back(walkMatches, std::ref(*members[i]), std::cref(query), std::cref(stop), std::ref(blocks[i]));
    }
    std::vector<MemberHead> heads(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        heads[i].blocks = &blocks[i];
        heads[i].at = 0;
        heads[i].held = blocks[i].take(heads[i].block) && !heads[i].block.empty();
    }
    CountResult result;
    ListingRecord current;
    for (;;) {
        int chosen = -1;
        for (std::size_t i = 0; i < heads.size(); ++i) {
            if (!heads[i].held) continue;
            if (chosen < 0 || compareListings(heads[chosen].listing(), heads[i].listing()) > 0) {
                chosen = static_cast<int>(i);
            }
        }
        if (chosen < 0) break;
        current = heads[chosen].listing();
        ++result.listings;
        for (MemberHead& head : heads) {
            if (head.held && compareListings(head.listing(), current) <= 0) head.advance();
        }
        if ((result.listings & 0xFFF) == 0 && stop.load(std::memory_order_relaxed)) {
            result.end = ScanEnd::Aborted;
            break;
        }
    }
    for (MatchBlocks& member : blocks) member.cancel();
    for (std::thread& walk : walks) walk.join();
    for (MatchBlocks& member : blocks) result.end = worse(result.end, member.end());
    return result;
}

}  // namespace

ListingCount::ListingCount(const RecordSource& source) {
    if (const auto* database = dynamic_cast<const ListingDatabase*>(&source)) {
        if (std::unique_ptr<ListingDatabase> own = database->openAnother()) members_.push_back(std::move(own));
        return;
    }
    const auto* merged = dynamic_cast<const MergedSource*>(&source);
    if (merged == nullptr) return;
    for (int i = 0; i < merged->memberCount(); ++i) {
        const auto* member = dynamic_cast<const ListingDatabase*>(&merged->member(i));
        std::unique_ptr<ListingDatabase> own = member ? member->openAnother() : nullptr;
        if (!own) {
            members_.clear();
            return;
        }
        members_.push_back(std::move(own));
    }
}

ListingCount::~ListingCount() = default;

CountResult ListingCount::run(const ListingRecord& query, const std::atomic<bool>& stop, unsigned threads) {
    const StopFlagScope scope(stop);
    const unsigned processors = threads != 0 ? threads : processorsForCounting();
    if (members_.size() == 1) return countAlone(*members_.front(), query, SearchKind::SearchNamesOnly, processors);

    // Each member alone, side by side; the merge passes the names-only kind
    // on to its members as a plain search.
    const unsigned threadsEach =
        std::max(1u, processors / static_cast<unsigned>(std::max<std::size_t>(1, members_.size())));
    std::vector<CountResult> alone(members_.size());
    std::vector<MatchKeys> keys(members_.size());
    std::vector<std::thread> counts;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        keys[i].gathering = true;
        counts.emplace_back([&, i] {
            const StopFlagScope memberScope(stop);
            alone[i] = countAlone(*members_[i], query, SearchKind::Search, threadsEach, &keys[i]);
        });
    }
    for (std::thread& count : counts) count.join();

    CountResult sum;
    std::vector<ListingDatabase*> found;
    std::vector<MatchKeys*> foundKeys;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        sum.listings += alone[i].listings;
        sum.end = worse(sum.end, alone[i].end);
        if (alone[i].listings > 0) {
            found.push_back(members_[i].get());
            foundKeys.push_back(&keys[i]);
        }
    }
    if (sum.end == ScanEnd::Aborted || found.size() < 2 || shareNoAreaCode(found) ||
        matchesHoldNoSharedListing(found, foundKeys, stop, processors)) {
        return sum;
    }
    // Members that may hold equal listings: the merge itself, over their
    // matches alone.
    return mergedWalkLength(members_, query, stop);
}

}  // namespace vx
