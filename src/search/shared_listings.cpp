#include "search/shared_listings.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "search/formats/listing_database.h"
#include "search/record_source.h"

namespace vx {

namespace {

// One match as the comparison sees it: its key, and its record number in
// its database (-1 when the keys came without).
struct KeyedMatch {
    std::uint64_t key;
    std::int32_t record;
};
using Matches = std::vector<KeyedMatch>;

// Listings alike in address and telephone number are decoded and
// compared whole; at most this many. Such listings are nearly always
// equal, and then only the merge itself can tell how often each is
// delivered, so more would be read in vain.
constexpr std::size_t kMostComparedWhole = 4096;

// work(i) for every database i, each on a thread of its own; true when
// every one answered true.
template <class Work>
bool sideBySide(std::size_t databases, Work work) {
    std::vector<char> answers(databases, 0);
    std::vector<std::thread> threads;
    threads.reserve(databases);
    for (std::size_t i = 0; i < databases; ++i) {
        threads.emplace_back([&, i] { answers[i] = work(i) ? 1 : 0; });
    }
    for (std::thread& thread : threads) thread.join();
    return std::all_of(answers.begin(), answers.end(), [](char answer) { return answer != 0; });
}

void sortEachByKey(std::vector<Matches>& matches) {
    sideBySide(matches.size(), [&](std::size_t i) {
        std::sort(matches[i].begin(), matches[i].end(),
                  [](const KeyedMatch& a, const KeyedMatch& b) { return a.key < b.key; });
        return true;
    });
}

// Of each database's matches (each sorted by key), those whose key is also
// the key of another database's match: one walk over all of them together,
// the smallest key ahead at a time.
std::vector<Matches> sharedKeys(const std::vector<Matches>& sorted) {
    std::vector<Matches> shared(sorted.size());
    std::vector<std::size_t> at(sorted.size(), 0);
    std::vector<std::size_t> holding;
    for (;;) {
        bool any = false;
        std::uint64_t smallest = 0;
        for (std::size_t m = 0; m < sorted.size(); ++m) {
            if (at[m] == sorted[m].size()) continue;
            if (!any || sorted[m][at[m]].key < smallest) smallest = sorted[m][at[m]].key;
            any = true;
        }
        if (!any) break;
        holding.clear();
        for (std::size_t m = 0; m < sorted.size(); ++m) {
            if (at[m] < sorted[m].size() && sorted[m][at[m]].key == smallest) holding.push_back(m);
        }
        for (std::size_t m : holding) {
            const std::size_t from = at[m];
            while (at[m] < sorted[m].size() && sorted[m][at[m]].key == smallest) ++at[m];
            if (holding.size() > 1)
                shared[m].insert(shared[m].end(), sorted[m].begin() + from, sorted[m].begin() + at[m]);
        }
    }
    return shared;
}

bool noneShared(const std::vector<Matches>& shared) {
    return std::all_of(shared.begin(), shared.end(), [](const Matches& some) { return some.empty(); });
}

void sortByRecord(Matches& matches) {
    std::sort(matches.begin(), matches.end(),
              [](const KeyedMatch& a, const KeyedMatch& b) { return a.record < b.record; });
}

// The shared matches of one database rekeyed by the whole listing.
bool rekeyByListing(ListingDatabase& database, Matches& matches, const std::atomic<bool>& stop) {
    sortByRecord(matches);
    ListingRecord listing;
    for (KeyedMatch& match : matches) {
        listing.clear();
        if (stop.load(std::memory_order_relaxed) || !database.decodeListing(match.record, listing)) return false;
        match.key = listingKey(listing);
    }
    return true;
}

// The shared matches of one database rekeyed by their address and their
// telephone number.
bool rekeyByTelephoneNumber(ListingDatabase& database, Matches& matches, unsigned threads) {
    sortByRecord(matches);
    std::vector<std::int32_t> records(matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) records[i] = matches[i].record;
    std::vector<std::uint32_t> numbers(matches.size());
    if (!database.telephoneNumbers(records, numbers, threads)) return false;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        matches[i].key = digestBytes(matches[i].key, &numbers[i], sizeof numbers[i]);
    }
    return true;
}

// The matches' keys as gathered, with record numbers where they came with
// them; none when the keys cannot tell databases apart at all.
std::optional<std::vector<Matches>> gathered(const std::vector<MatchKeys*>& keys) {
    if (keys.empty() || keys.front()->kind == MatchKeys::Kind::None) return std::nullopt;
    std::vector<Matches> matches(keys.size());
    for (std::size_t m = 0; m < keys.size(); ++m) {
        const MatchKeys& some = *keys[m];
        if (!some.gathering || some.kind != keys.front()->kind) return std::nullopt;
        const bool withRecords = some.records.size() == some.keys.size();
        matches[m].reserve(some.keys.size());
        for (std::size_t i = 0; i < some.keys.size(); ++i) {
            matches[m].push_back({some.keys[i], withRecords ? some.records[i] : -1});
        }
    }
    return matches;
}

bool everyRecordKnown(const std::vector<Matches>& matches) {
    for (const Matches& some : matches) {
        for (const KeyedMatch& match : some) {
            if (match.record < 0) return false;
        }
    }
    return true;
}

}  // namespace

bool matchesHoldNoSharedListing(const std::vector<ListingDatabase*>& databases, const std::vector<MatchKeys*>& keys,
                                const std::atomic<bool>& stop, unsigned threads) {
    std::optional<std::vector<Matches>> matches = gathered(keys);
    if (!matches || matches->size() != databases.size()) return false;
    sortEachByKey(*matches);
    std::vector<Matches> shared = sharedKeys(*matches);
    matches.reset();
    if (noneShared(shared)) return true;
    if (keys.front()->kind != MatchKeys::Kind::Address || !everyRecordKnown(shared)) return false;

    // One address, told apart by telephone number.
    const unsigned threadsEach = std::max(1u, threads / static_cast<unsigned>(databases.size()));
    bool read = sideBySide(databases.size(), [&](std::size_t m) {
        const StopFlagScope scope(stop);
        return shared[m].empty() || rekeyByTelephoneNumber(*databases[m], shared[m], threadsEach);
    });
    if (!read) return false;
    sortEachByKey(shared);
    shared = sharedKeys(shared);
    if (noneShared(shared)) return true;

    // Alike in all of that: compared whole.
    std::size_t total = 0;
    for (const Matches& some : shared) total += some.size();
    if (total > kMostComparedWhole) return false;
    read = sideBySide(databases.size(), [&](std::size_t m) { return rekeyByListing(*databases[m], shared[m], stop); });
    if (!read) return false;
    sortEachByKey(shared);
    return noneShared(sharedKeys(shared));
}

}  // namespace vx
