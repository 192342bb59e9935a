// Sorts the main file's records by their bytes within a memory budget.
// Records that do not fit the budget are sorted in runs written to scratch
// files of the work directory and merged; the order is the same either way
// (equal records keep their input order), so a build that spills writes the
// same bytes as one that does not.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdb/staging_directory.h"

namespace vx::mkdb {

class RecordSorter {
public:
    // budget: bytes for the records being sorted and their bookkeeping.
    RecordSorter(std::uint64_t budget, StagingDirectory& staging);

    // Sizes the buffers once for this many records of this many bytes in
    // all, so that they never grow by doubling.
    void reserve(std::uint64_t records, std::uint64_t totalBytes);
    // Records are numbered in the order they are added.
    void add(std::string_view record);
    // Hands every record with its number to deliver, in order.
    using Delivery = std::function<void(std::string_view record, std::uint32_t number)>;
    void finish(const Delivery& deliver);

    std::size_t runCount() const { return runs_.size(); }

private:
    void sortBuffer();
    std::uint32_t buffered() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }
    void deliverBuffer(const Delivery& deliver) const;
    void spill();
    void merge(const Delivery& deliver);
    void releaseBuffer();
    std::string_view record(std::uint32_t i) const;

    std::uint64_t budget_;
    StagingDirectory& staging_;
    std::uint64_t byteCapacity_ = 0;
    std::uint64_t recordCapacity_ = 0;
    std::uint32_t added_ = 0;
    std::uint32_t firstBuffered_ = 0;      // the number of the first buffered record
    std::string bytes_;                    // the buffered records back to back
    std::vector<std::uint64_t> offsets_;   // where each starts, then the end
    // A buffered record's first twelve bytes, where most comparisons end,
    // and its place in the buffer (0 = first).
    struct SortItem {
        std::uint64_t head;   // bytes 0-7
        std::uint32_t head2;  // bytes 8-11
        std::uint32_t index;
    };
    std::vector<SortItem> order_;          // the buffered records, sorted
    std::vector<std::string> runs_;        // scratch files, each sorted
};

}  // namespace vx::mkdb
