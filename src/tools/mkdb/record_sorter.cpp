#include "tools/mkdb/record_sorter.h"

#include <algorithm>
#include <future>
#include <memory>
#include <queue>
#include <thread>

#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/sort_run_file.h"

namespace vx::mkdb {

namespace {

// Besides its bytes, a buffered record costs its offset (8 bytes) and its
// sort item (16 bytes).
constexpr std::uint64_t kBookkeeping = 24;
// Bytes of a record that its sort item holds.
constexpr std::size_t kHeadBytes = 12;
// Slices of fewer records are not worth a thread.
constexpr std::size_t kSmallestSlice = 1 << 16;
constexpr std::size_t kMaxSlices = 8;
// Each run being merged holds a read buffer and an open file. A merge takes
// as many runs as its budget has room for such buffers, within these
// bounds; more runs are first merged in groups into longer runs.
constexpr std::uint64_t kRunReadBuffer = 64 << 10;
constexpr std::size_t kFewestMergedRuns = 16;
constexpr std::size_t kMostMergedRuns = 256;

std::string budgetTooSmall(SortBudget budget, std::size_t recordBytes) {
    // The sort has its share of the budget; the advice scales it up. A sort
    // never has more than the whole budget, so the advice is never less
    // than one record (a budget of 0 would scale to 0).
    const std::uint64_t share = std::max<std::uint64_t>(budget.bytes, 1);
    const std::uint64_t record = recordBytes + kBookkeeping;
    const std::uint64_t needed = std::max(record, (record * budget.memoryOption + share - 1) / share);
    return "--memory " + std::to_string(budget.memoryOption) + " bytes cannot hold a listing of " +
           std::to_string(recordBytes) + " bytes while sorting; give at least " + std::to_string(needed) +
           " (such as --memory 1M)";
}

}  // namespace

RecordSorter::RecordSorter(SortBudget budget, StagingDirectory& staging, std::size_t payloadBytes)
    : budget_(budget.bytes),
      memoryOption_(budget.memoryOption),
      staging_(staging),
      payloadBytes_(payloadBytes),
      byteCapacity_(budget.bytes),
      recordCapacity_(budget.bytes / kBookkeeping) {
    offsets_.push_back(0);
}

RecordSorter::~RecordSorter() { removeRuns(); }

void RecordSorter::removeRuns() {
    for (const std::string& path : runs_) {
        StagingDirectory::removeScratchFile(path);
    }
}

void RecordSorter::reserve(std::uint64_t records, std::uint64_t totalBytes) {
    if (records == 0) {
        return;
    }
    totalBytes += records * payloadBytes_;
    if (totalBytes + records * kBookkeeping <= budget_) {
        byteCapacity_ = totalBytes;
        recordCapacity_ = records;
    } else {
        const std::uint64_t average = (totalBytes + records - 1) / records;
        recordCapacity_ = std::max<std::uint64_t>(1, budget_ / (average + kBookkeeping));
        byteCapacity_ = budget_ - std::min(budget_, recordCapacity_ * kBookkeeping);
    }
    bytes_.reserve(static_cast<std::size_t>(byteCapacity_));
    offsets_.reserve(static_cast<std::size_t>(recordCapacity_ + 1));
}

void RecordSorter::add(std::string_view record, std::string_view payload) {
    const std::size_t size = record.size() + payloadBytes_;
    if (buffered() == 0 && size + kBookkeeping > budget_) {
        fail(budgetTooSmall({budget_, memoryOption_}, size));
    }
    if (buffered() != 0 && (bytes_.size() + size > byteCapacity_ || buffered() >= recordCapacity_)) {
        spill();
    }
    bytes_.append(record);
    bytes_.append(payload.data(), payloadBytes_);
    offsets_.push_back(bytes_.size());
    ++added_;
}

std::string_view RecordSorter::stored(std::uint32_t i) const {
    return std::string_view(bytes_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
}

std::string_view RecordSorter::record(std::uint32_t i) const {
    return std::string_view(bytes_).substr(offsets_[i], offsets_[i + 1] - offsets_[i] - payloadBytes_);
}

bool RecordSorter::before(const SortItem& a, const SortItem& b) const {
    if (a.head != b.head) {
        return a.head < b.head;
    }
    if (a.head2 != b.head2) {
        return a.head2 < b.head2;
    }
    // Equal heads: the bytes they hold are equal, as far as both records go.
    const std::string_view ra = record(a.index);
    const std::string_view rb = record(b.index);
    const std::size_t same = std::min({ra.size(), rb.size(), kHeadBytes});
    const int order = ra.substr(same).compare(rb.substr(same));
    return order != 0 ? order < 0 : a.index < b.index;
}

void RecordSorter::sortSlice(std::size_t begin, std::size_t end) {
    auto byteAt = [](std::string_view r, std::size_t k) -> std::uint32_t {
        return k < r.size() ? static_cast<unsigned char>(r[k]) : 0u;
    };
    for (std::size_t i = begin; i < end; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        const std::string_view r = record(index);
        SortItem& item = order_[i];
        item = {0, 0, index};
        for (std::size_t k = 0; k < 8; ++k) {
            item.head = (item.head << 8) | byteAt(r, k);
        }
        for (std::size_t k = 8; k < kHeadBytes; ++k) {
            item.head2 = (item.head2 << 8) | byteAt(r, k);
        }
    }
    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(begin), order_.begin() + static_cast<std::ptrdiff_t>(end),
              [this](const SortItem& a, const SortItem& b) { return before(a, b); });
}

void RecordSorter::planSlices() {
    // A large buffer is cut into slices, each sorted on a thread of its own.
    order_.resize(buffered());
    const std::size_t count = order_.size();
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxSlices);
    const std::size_t slices = count < kSmallestSlice * 2 ? 1 : std::min(threads, count / kSmallestSlice);
    sliceEnds_.clear();
    for (std::size_t s = 1; s <= slices; ++s) {
        sliceEnds_.push_back(count * s / slices);
    }
}

template <class Work>
void RecordSorter::forEachSlice(Work work) {
    std::vector<std::future<void>> others;
    for (std::size_t s = 1; s < sliceEnds_.size(); ++s) {
        others.push_back(std::async(std::launch::async, [&work, s] { work(s); }));
    }
    work(0);
    for (auto& other : others) {
        other.get();
    }
}

void RecordSorter::sortBuffer() {
    // Sort by the first twelve bytes first (most comparisons end there),
    // then by the rest; equal records keep their input order, so the same
    // input always gives the same record numbers. The slices are merged as
    // they are read out, which needs no memory beyond the sort items.
    planSlices();
    forEachSlice([this](std::size_t s) { sortSlice(s == 0 ? 0 : sliceEnds_[s - 1], sliceEnds_[s]); });
}

template <class Visit>
void RecordSorter::forEachSorted(Visit visit) const {
    if (sliceEnds_.size() <= 1) {
        for (const SortItem& item : order_) {
            visit(item);
        }
        return;
    }
    std::vector<std::size_t> next(sliceEnds_.size());  // each slice's next item
    for (std::size_t s = 1; s < next.size(); ++s) {
        next[s] = sliceEnds_[s - 1];
    }
    auto later = [&](std::size_t a, std::size_t b) { return before(order_[next[b]], order_[next[a]]); };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
    for (std::size_t s = 0; s < next.size(); ++s) {
        if (next[s] < sliceEnds_[s]) {
            heads.push(s);
        }
    }
    while (!heads.empty()) {
        const std::size_t s = heads.top();
        heads.pop();
        visit(order_[next[s]]);
        if (++next[s] < sliceEnds_[s]) {
            heads.push(s);
        }
    }
}

void RecordSorter::deliverBuffer(const Delivery& deliver) const {
    forEachSorted([&](const SortItem& item) {
        const std::string_view r = stored(item.index);
        const std::size_t keyBytes = r.size() - payloadBytes_;
        deliver(r.substr(0, keyBytes), firstBuffered_ + item.index, r.substr(keyBytes));
    });
}

void RecordSorter::spill() {
    // Each slice is sorted and written as a run of its own, all at once;
    // the merge at the end puts the runs of every spill together.
    planSlices();
    const std::size_t firstRun = runs_.size();
    for (std::size_t s = 0; s < sliceEnds_.size(); ++s) {
        runs_.push_back(staging_.scratchPath());
    }
    runsSpilled_ += sliceEnds_.size();
    forEachSlice([this, firstRun](std::size_t s) {
        const std::size_t begin = s == 0 ? 0 : sliceEnds_[s - 1];
        sortSlice(begin, sliceEnds_[s]);
        SortRunWriter run(runs_[firstRun + s]);
        for (std::size_t i = begin; i < sliceEnds_[s]; ++i) {
            run.add(stored(order_[i].index), firstBuffered_ + order_[i].index);
        }
        run.finish();
    });
    firstBuffered_ = added_;
    bytes_.clear();
    offsets_.resize(1);
    order_.clear();
}

template <class Take>
void RecordSorter::mergeRuns(const std::vector<std::string>& paths, Take take) {
    std::vector<std::unique_ptr<SortRunReader>> readers;
    for (const std::string& path : paths) {
        readers.push_back(std::make_unique<SortRunReader>(path));
    }
    // The smallest record first; numbers are distinct, so the order is
    // total and every merge, of all runs or of any group of them, gives the
    // same sequence as one in-memory sort.
    auto key = [&](std::size_t r) {
        const std::string_view s = readers[r]->record;
        return s.substr(0, s.size() - payloadBytes_);
    };
    auto later = [&](std::size_t a, std::size_t b) {
        const int order = key(a).compare(key(b));
        return order != 0 ? order > 0 : readers[a]->number > readers[b]->number;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
    auto advance = [&](std::size_t r) {
        if (!readers[r]->next()) {
            return;
        }
        if (readers[r]->record.size() < payloadBytes_) {
            fail("internal error: a sort run holds a record shorter than its payload");
        }
        heads.push(r);
    };
    for (std::size_t r = 0; r < readers.size(); ++r) {
        advance(r);
    }
    while (!heads.empty()) {
        const std::size_t r = heads.top();
        heads.pop();
        take(readers[r]->record, readers[r]->number);
        advance(r);
    }
}

std::size_t RecordSorter::mergeWidth() const {
    return static_cast<std::size_t>(
        std::clamp<std::uint64_t>(budget_ / kRunReadBuffer, kFewestMergedRuns, kMostMergedRuns));
}

void RecordSorter::merge(const Delivery& deliver) {
    const std::size_t mostRuns = mergeWidth();
    while (runs_.size() > mostRuns) {
        const std::vector<std::string> group(runs_.begin(), runs_.begin() + static_cast<std::ptrdiff_t>(mostRuns));
        const std::string merged = staging_.scratchPath();
        runs_.push_back(merged);
        SortRunWriter out(merged);
        mergeRuns(group, [&out](std::string_view stored, std::uint32_t number) { out.add(stored, number); });
        out.finish();
        for (const std::string& path : group) {
            StagingDirectory::removeScratchFile(path);
        }
        runs_.erase(runs_.begin(), runs_.begin() + static_cast<std::ptrdiff_t>(mostRuns));
    }
    mergeRuns(runs_, [&](std::string_view stored, std::uint32_t number) {
        const std::size_t keyBytes = stored.size() - payloadBytes_;
        deliver(stored.substr(0, keyBytes), number, stored.substr(keyBytes));
    });
}

std::uint64_t RecordSorter::heldWhileDelivering() const {
    if (!runs_.empty()) {
        // The read buffers of the runs merged last, the buffered records
        // among them once spilled.
        const std::size_t runs = runs_.size() + (buffered() != 0 ? kMaxSlices : 0);
        return std::min(runs, mergeWidth()) * kRunReadBuffer;
    }
    return bytes_.capacity() + offsets_.capacity() * sizeof(std::uint64_t) +
           static_cast<std::uint64_t>(buffered()) * sizeof(SortItem);
}

void RecordSorter::spillBuffered() {
    if (buffered() != 0) {
        spill();
    }
    releaseBuffer();
}

void RecordSorter::finish(const Delivery& deliver) {
    if (runs_.empty()) {
        sortBuffer();
        deliverBuffer(deliver);
        releaseBuffer();
        return;
    }
    if (buffered() != 0) {
        spill();
    }
    releaseBuffer();
    merge(deliver);
    removeRuns();
}

void RecordSorter::releaseBuffer() {
    // The indexes are written after the sort: they need the memory back.
    std::string().swap(bytes_);
    std::vector<std::uint64_t>(1, 0).swap(offsets_);
    std::vector<SortItem>().swap(order_);
}

}  // namespace vx::mkdb
