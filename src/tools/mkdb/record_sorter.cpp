#include "tools/mkdb/record_sorter.h"

#include <algorithm>
#include <memory>
#include <queue>

#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/sort_run_file.h"

namespace vx::mkdb {

namespace {

// Besides its bytes, a buffered record costs its offset (8 bytes) and its
// sort item (16 bytes).
constexpr std::uint64_t kBookkeeping = 24;

std::string budgetTooSmall(std::uint64_t budget, std::size_t recordBytes) {
    return "--memory " + std::to_string(budget) + " bytes cannot hold a listing of " +
           std::to_string(recordBytes) + " bytes while sorting; give at least " +
           std::to_string(recordBytes + kBookkeeping) + " (such as --memory 1M)";
}

}  // namespace

RecordSorter::RecordSorter(std::uint64_t budget, StagingDirectory& staging)
    : budget_(budget), staging_(staging), byteCapacity_(budget), recordCapacity_(budget / kBookkeeping) {
    offsets_.push_back(0);
}

void RecordSorter::reserve(std::uint64_t records, std::uint64_t totalBytes) {
    if (records == 0) {
        return;
    }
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

void RecordSorter::add(std::string_view record) {
    if (buffered() == 0 && record.size() + kBookkeeping > budget_) {
        fail(budgetTooSmall(budget_, record.size()));
    }
    if (buffered() != 0 && (bytes_.size() + record.size() > byteCapacity_ || buffered() >= recordCapacity_)) {
        spill();
    }
    bytes_.append(record);
    offsets_.push_back(bytes_.size());
    ++added_;
}

std::string_view RecordSorter::record(std::uint32_t i) const {
    return std::string_view(bytes_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
}

void RecordSorter::sortBuffer() {
    // Sort by the first twelve bytes first (most comparisons end there),
    // then by the rest; equal records keep their input order, so the same
    // input always gives the same record numbers.
    auto byteAt = [](std::string_view r, std::size_t k) -> std::uint32_t {
        return k < r.size() ? static_cast<unsigned char>(r[k]) : 0u;
    };
    order_.resize(buffered());
    for (std::uint32_t i = 0; i < order_.size(); ++i) {
        const std::string_view r = record(i);
        SortItem& item = order_[i];
        item = {0, 0, i};
        for (std::size_t k = 0; k < 8; ++k) {
            item.head = (item.head << 8) | byteAt(r, k);
        }
        for (std::size_t k = 8; k < 12; ++k) {
            item.head2 = (item.head2 << 8) | byteAt(r, k);
        }
    }
    std::sort(order_.begin(), order_.end(), [&](const SortItem& a, const SortItem& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        if (a.head2 != b.head2) {
            return a.head2 < b.head2;
        }
        const int order = record(a.index).compare(record(b.index));
        return order != 0 ? order < 0 : a.index < b.index;
    });
}

void RecordSorter::deliverBuffer(const Delivery& deliver) const {
    for (const SortItem& item : order_) {
        deliver(record(item.index), firstBuffered_ + item.index);
    }
}

void RecordSorter::spill() {
    sortBuffer();
    runs_.push_back(staging_.scratchPath());
    SortRunWriter run(runs_.back());
    deliverBuffer([&](std::string_view r, std::uint32_t number) { run.add(r, number); });
    run.finish();
    firstBuffered_ = added_;
    bytes_.clear();
    offsets_.resize(1);
    order_.clear();
}

void RecordSorter::merge(const Delivery& deliver) {
    std::vector<std::unique_ptr<SortRunReader>> readers;
    for (const std::string& path : runs_) {
        readers.push_back(std::make_unique<SortRunReader>(path));
    }
    // The smallest record first; numbers are distinct, so the order is
    // total and every merge gives the same sequence as one in-memory sort.
    auto later = [&](std::size_t a, std::size_t b) {
        const int order = readers[a]->record.compare(readers[b]->record);
        return order != 0 ? order > 0 : readers[a]->number > readers[b]->number;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
    for (std::size_t r = 0; r < readers.size(); ++r) {
        if (readers[r]->next()) {
            heads.push(r);
        }
    }
    while (!heads.empty()) {
        const std::size_t r = heads.top();
        heads.pop();
        deliver(readers[r]->record, readers[r]->number);
        if (readers[r]->next()) {
            heads.push(r);
        }
    }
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
    staging_.removeScratchFiles();
}

void RecordSorter::releaseBuffer() {
    // The indexes are written after the sort: they need the memory back.
    std::string().swap(bytes_);
    std::vector<std::uint64_t>(1, 0).swap(offsets_);
    std::vector<SortItem>().swap(order_);
}

}  // namespace vx::mkdb
