#include "shell/search_count.h"

#include <algorithm>

#include "base/platform/process.h"
#include "search/formats/listing_database.h"

namespace vx {
namespace {

// As many threads as vorlaxen-find --count takes, so that the screen's
// count is as quick: the processors the process may use, at most four.
unsigned scanThreads() { return std::clamp(platform::usableProcessors(), 1u, 4u); }

std::optional<std::uint64_t> countWithoutWalking(ListingDatabase& database) {
    if (std::optional<std::uint64_t> counted = database.countFromIndex()) return counted;
    const unsigned threads = scanThreads();
    return threads > 1 ? database.countInParallel(threads) : database.countOnThisThread();
}

std::optional<std::uint64_t> finished(const RecordSource& source, std::uint64_t counted,
                                      std::atomic<std::uint64_t>& soFar) {
    soFar.store(counted);
    if (escapePressed() || source.metDamage()) return std::nullopt;
    return counted;
}

}  // namespace

std::optional<std::uint64_t> countSearch(RecordSource& source, const ListingRecord& query,
                                         std::atomic<std::uint64_t>& soFar) {
    soFar.store(0);
    source.start(&query, SearchKind::Search);
    if (auto* database = dynamic_cast<ListingDatabase*>(&source)) {
        if (std::optional<std::uint64_t> counted = countWithoutWalking(*database))
            return finished(source, *counted, soFar);
    }
    ListingRecord listing;
    listing.clear();
    std::uint64_t counted = 0;
    for (bool found = source.first(listing); found; found = source.next(listing))
        soFar.store(++counted, std::memory_order_relaxed);
    return finished(source, counted, soFar);
}

}  // namespace vx
