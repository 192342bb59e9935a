// A set of record numbers held as sorted, disjoint runs, stepped through in
// either direction from any record number (a search that seeks a listing
// and pages on from there).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vx {

struct RecordRun {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

class RecordRuns {
public:
    RecordRuns() = default;
    // Runs in any order; empty ones are dropped, overlapping ones joined.
    explicit RecordRuns(std::vector<RecordRun> runs);

    // The smallest record number above n, or the largest below it.
    std::optional<std::int32_t> after(std::int32_t n) const;
    std::optional<std::int32_t> before(std::int32_t n) const;
    // How many record numbers the set holds.
    std::uint64_t size() const { return size_; }
    const std::vector<RecordRun>& runs() const { return runs_; }

private:
    std::vector<RecordRun> runs_;
    std::uint64_t size_ = 0;
};

}  // namespace vx
