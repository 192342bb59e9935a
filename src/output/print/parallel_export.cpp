#include "output/print/parallel_export.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "base/platform/console.h"
#include "output/layouts/delimited_ascii.h"

namespace vx {

namespace {

// The text a thread made of one run: written on the thread, so held
// outside the memory budget. The buffer grows without being cleared first,
// so only the pages written are ever taken from the system.
struct RunText {
    std::unique_ptr<char[]> bytes;  // the first `used` of `capacity` are the lines
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::vector<std::uint32_t> ends;  // where each listing's text ends

    void add(const ListingRecord& listing, std::uint32_t spacing) {
        const std::size_t room = kDelimitedAsciiMaxBytes + spacing;
        if (capacity - used < room) grow(std::max<std::size_t>(2 * capacity, 256 * 1024) + room);
        char* end = writeDelimitedAscii(listing, bytes.get() + used);
        end = std::fill_n(end, spacing, '\n');
        used = static_cast<std::size_t>(end - bytes.get());
        ends.push_back(static_cast<std::uint32_t>(used));
    }
    void grow(std::size_t newCapacity) {
        auto grown = std::make_unique_for_overwrite<char[]>(newCapacity);
        if (used != 0) std::memcpy(grown.get(), bytes.get(), used);
        bytes = std::move(grown);
        capacity = newCapacity;
    }
    std::string_view text(std::size_t listings) const { return {bytes.get(), listings == 0 ? 0 : ends[listings - 1]}; }
    void release() {
        bytes.reset();
        capacity = used = 0;
        std::vector<std::uint32_t>().swap(ends);
    }
};

// This thread's share: the look for Escape and the count for each listing
// of a run, then the run's text up to where Escape stopped it, in one write.
bool writeRun(RunText& run, ListingWriter& writer, RunningCount& counter, PassOutcome& outcome) {
    std::size_t listings = 0;
    for (; listings < run.ends.size(); ++listings) {
        // The console's own Escape check: it looks at the keyboard only
        // every few milliseconds, so it may run for every listing.
        if (platform::escapeWaiting()) {
            outcome.end = PassEnd::Escape;
            break;
        }
        ++outcome.listings;
        counter.update(outcome.listings);
    }
    if (!writer.writeMade(run.text(listings), {run.ends.data(), listings})) {
        outcome.end = PassEnd::WriteFailed;
    }
    run.release();
    return outcome.end == PassEnd::Finished;
}

}  // namespace

unsigned ExportThreads::defaultCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1; }

std::optional<PassOutcome> exportInParallel(ListingDatabase& database, ListingWriter& writer, RunningCount& counter,
                                            const ExportThreads& threads) {
    if (writer.layout() != OutputLayout::DelimitedAscii) return std::nullopt;
    const std::uint32_t spacing = writer.spacing();
    std::vector<RunText> runs;  // made before the threads start, gone after they end
    PassOutcome outcome;
    ListingDatabase::ParallelDecoding work{
        .prepare = [&runs](std::size_t count) { runs.resize(count); },
        .decoded = [&runs, spacing](std::size_t r, const ListingRecord& listing) { runs[r].add(listing, spacing); },
        .done = [&](std::size_t r) { return writeRun(runs[r], writer, counter, outcome); },
    };
    if (!database.decodeEveryListingInParallel(threads.threads, threads.minimumListings, threads.chunksPerRun, work)) {
        return std::nullopt;
    }
    counter.draw(outcome.listings);
    return outcome;
}

PassOutcome passToFile(RecordSource& source, ListingWriter& writer, RunningCount& counter) {
    if (auto* database = dynamic_cast<ListingDatabase*>(&source)) {
        if (std::optional<PassOutcome> outcome = exportInParallel(*database, writer, counter)) return *outcome;
    }
    return passListings(source, &writer, counter);
}

}  // namespace vx
