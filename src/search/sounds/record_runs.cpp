/*
 * Normalises spans of record numbers once, in the constructor, into sorted runs with a gap between
 * neighbours, then steps up or down through them by binary search. Both searches rely on that
 * order, and nothing here changes the runs afterwards.
 */
#include "search/sounds/record_runs.h"

#include <algorithm>

namespace vx {

namespace {

// One past the run's last record, in 64 bits because first + count can exceed the 32-bit range.
std::int64_t endOf(const RecordRun& run) { return std::int64_t{run.first} + run.count; }

}  // namespace

RecordRuns::RecordRuns(std::vector<RecordRun> runs) {
    std::erase_if(runs, [](const RecordRun& run) { return run.count <= 0 || run.first < 0; });
    std::sort(runs.begin(), runs.end(), [](const RecordRun& a, const RecordRun& b) { return a.first < b.first; });
    for (const RecordRun& run : runs) {
        // The test also joins runs that only touch: {5, 3} ends at 8, so {8, 2} turns it into {5,
        // 5}. Taking the larger end keeps a run nested in the previous one from shortening it.
        if (!runs_.empty() && run.first <= endOf(runs_.back())) {
            const std::int64_t end = std::max(endOf(runs_.back()), endOf(run));
            runs_.back().count = static_cast<std::int32_t>(end - runs_.back().first);
        } else {
            runs_.push_back(run);
        }
    }
    for (const RecordRun& run : runs_) size_ += static_cast<std::uint64_t>(run.count);
}

std::optional<std::int32_t> RecordRuns::after(std::int32_t n) const {
    // The first run that ends beyond n holds the answer.
    auto run = std::upper_bound(runs_.begin(), runs_.end(), n,
                                [](std::int32_t value, const RecordRun& r) { return value < endOf(r) - 1; });
    if (run == runs_.end()) return std::nullopt;
    // With runs {5, 3} and {20, 2}, after(6) stays in the first run and gives 7, while after(7)
    // gives 20.
    return std::max(run->first, n + 1);
}

std::optional<std::int32_t> RecordRuns::before(std::int32_t n) const {
    // The last run that starts below n holds the answer.
    auto run = std::lower_bound(runs_.begin(), runs_.end(), n,
                                [](const RecordRun& r, std::int32_t value) { return r.first < value; });
    if (run == runs_.begin()) return std::nullopt;
    --run;
    // When n lies beyond the run, its last record is the answer.
    return static_cast<std::int32_t>(std::min<std::int64_t>(endOf(*run) - 1, std::int64_t{n} - 1));
}

}  // namespace vx
