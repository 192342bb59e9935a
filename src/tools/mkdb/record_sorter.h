// Sorts records by their bytes within a memory budget: the main file's
// records, and the keys of the indexes' postings. Records that do not fit
// the budget are sorted in runs written to scratch files of the work
// directory and merged; the order is the same either way (equal records
// keep their input order), so a build that spills writes the same bytes as
// one that does not. A record may carry a payload of a fixed size, which
// travels with it but takes no part in the order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdb/staging_directory.h"

namespace vx::mkdb {

// A sort's share of the build's memory.
struct SortBudget {
    std::uint64_t bytes;         // for the records (with their payloads) and their bookkeeping
    std::uint64_t memoryOption;  // the whole --memory, which messages name
};

class RecordSorter {
public:
    RecordSorter(SortBudget budget, StagingDirectory& staging, std::size_t payloadBytes = 0);
    // A sort that has the whole budget.
    RecordSorter(std::uint64_t budget, StagingDirectory& staging) : RecordSorter({budget, budget}, staging) {}
    ~RecordSorter();
    RecordSorter(const RecordSorter&) = delete;
    RecordSorter& operator=(const RecordSorter&) = delete;

    // Sizes the buffers once for this many records of this many bytes in
    // all (payloads not counted), so that they never grow by doubling.
    void reserve(std::uint64_t records, std::uint64_t totalBytes);
    // Records are numbered in the order they are added. The payload must
    // be payloadBytes long.
    void add(std::string_view record, std::string_view payload = {});
    // Hands every record with its number and payload to deliver, in order.
    using Delivery = std::function<void(std::string_view record, std::uint32_t number, std::string_view payload)>;
    void finish(const Delivery& deliver);

    std::size_t runCount() const { return runsSpilled_; }
    // What the sorter holds while finish() delivers: its buffer when
    // nothing was spilled, else the read buffers of the runs it merges.
    std::uint64_t heldWhileDelivering() const;
    // Writes what is buffered to a run, so that finish() merges from disk
    // and leaves the memory to whoever takes the delivery.
    void spillBuffered();

private:
    struct SortItem;
    bool before(const SortItem& a, const SortItem& b) const;
    void sortSlice(std::size_t begin, std::size_t end);
    void planSlices();
    // Runs work(slice) for every slice, each on a thread of its own.
    template <class Work>
    void forEachSlice(Work work);
    void sortBuffer();
    // Visits the sorted items in order, merging the slices.
    template <class Visit>
    void forEachSorted(Visit visit) const;
    std::uint32_t buffered() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }
    void deliverBuffer(const Delivery& deliver) const;
    void spill();
    void merge(const Delivery& deliver);
    // How many runs one merge reads at once.
    std::size_t mergeWidth() const;
    // Merges the runs at paths, handing each stored record (record and
    // payload) with its number to take, in order.
    template <class Take>
    void mergeRuns(const std::vector<std::string>& paths, Take take);
    void releaseBuffer();
    std::string_view stored(std::uint32_t i) const;  // record and payload
    std::string_view record(std::uint32_t i) const;
    void removeRuns();

    std::uint64_t budget_;
    std::uint64_t memoryOption_;
    StagingDirectory& staging_;
    std::size_t payloadBytes_;
    std::uint64_t byteCapacity_ = 0;
    std::uint64_t recordCapacity_ = 0;
    std::uint32_t added_ = 0;
    std::uint32_t firstBuffered_ = 0;     // the number of the first buffered record
    std::string bytes_;                   // the buffered records back to back
    std::vector<std::uint64_t> offsets_;  // where each starts, then the end
    // A buffered record's first twelve bytes, where most comparisons end,
    // and its place in the buffer (0 = first).
    struct SortItem {
        std::uint64_t head;   // bytes 0-7
        std::uint32_t head2;  // bytes 8-11
        std::uint32_t index;
    };
    std::vector<SortItem> order_;         // the buffered records, sorted slice by slice
    std::vector<std::size_t> sliceEnds_;  // where each sorted slice of order_ ends
    std::vector<std::string> runs_;       // scratch files, each sorted
    std::size_t runsSpilled_ = 0;         // runs written from the buffer, before any merge
};

}  // namespace vx::mkdb
