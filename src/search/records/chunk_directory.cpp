#include "search/records/chunk_directory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "search/records/descriptor_walker.h"

namespace vx {

namespace {

// A directory of at most this many entries is walked whole when it is read,
// and refused there when a descriptor does not fit; a larger one is checked
// by the walks that pass its descriptors, so that opening a large file
// costs no more than opening a small one.
constexpr std::size_t kWalkedAtReading = 16;

}  // namespace

int compareRecords(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    std::size_t shorter = std::min(a.size(), b.size());
    if (shorter > 0) {
        int order = std::memcmp(a.data(), b.data(), shorter);
        if (order != 0) return order;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ChunkDirectory::read(BudgetVector<unsigned char> bytes, std::uint32_t entrySize, std::int32_t entryCount,
                          std::int32_t chunkCount, std::int32_t recordCount, std::uint32_t keyCapacity) {
    bytes_ = std::move(bytes);
    entrySize_ = entrySize;
    keyCapacity_ = keyCapacity;
    keyBuffer_.assign(keyCapacity, 0);
    entries_.clear();
    chunkCount_ = 0;
    if (entryCount <= 0 || bytes_.size() < std::size_t(entryCount) * entrySize) return false;
    entries_.reserve(static_cast<std::size_t>(entryCount));
    // Every chunk holds at least one record, so the chunks' first records
    // rise; one out of order would give a record to two chunks. Here the
    // entries' first descriptors are checked; the walks check the others.
    std::int64_t chunks = 0;
    std::int32_t previousRecord = -1;
    for (std::size_t d = 0; d < std::size_t(entryCount); ++d) {
        DescriptorWalker walker(entryBytes(d), keyBuffer_, keyCapacity_, previousRecord + 1, recordCount);
        const std::uint32_t descriptors = walker.descriptorCount();
        if (descriptors == 0 || !walker.next()) {
            entries_.clear();
            return false;
        }
        const std::uint32_t keyOffset = static_cast<std::uint32_t>(d * entrySize) + walker.suffixOffset();
        entries_.push_back(EntryStart{static_cast<std::int32_t>(chunks), walker.record(), recordCount, descriptors,
                                      keyOffset, walker.keyLength()});
        if (d > 0) entries_[d - 1].endRecord = walker.record();
        previousRecord = walker.record();
        chunks += descriptors;
    }
    if (chunks != chunkCount || (entries_.size() <= kWalkedAtReading && !everyEntryWalks())) {
        entries_.clear();
        return false;
    }
    chunkCount_ = chunkCount;
    return true;
}

bool ChunkDirectory::everyEntryWalks() const {
    for (std::size_t d = 0; d < entries_.size(); ++d) {
        const EntryStart& entry = entries_[d];
        DescriptorWalker walker(entryBytes(d), {}, keyCapacity_, entry.firstRecord, entry.endRecord);
        std::uint32_t decoded = 0;
        while (walker.next()) ++decoded;
        if (decoded != entry.descriptors) return false;
    }
    return true;
}

std::span<const unsigned char> ChunkDirectory::entryBytes(std::size_t entry) const {
    return std::span<const unsigned char>(bytes_.data() + entry * entrySize_, entrySize_);
}

std::span<const unsigned char> ChunkDirectory::firstKey(std::size_t entry) const {
    return std::span<const unsigned char>(bytes_.data() + entries_[entry].keyOffset, entries_[entry].keyLength);
}

std::size_t ChunkDirectory::entryOfChunk(std::int32_t c) const {
    auto after = std::upper_bound(entries_.begin(), entries_.end(), c,
                                  [](std::int32_t chunk, const EntryStart& e) { return chunk < e.firstChunk; });
    return static_cast<std::size_t>(after - entries_.begin()) - 1;
}

std::int32_t ChunkDirectory::firstRecordOf(std::int32_t c) const {
    if (c < 0 || c >= chunkCount_) return -1;
    const std::size_t d = entryOfChunk(c);
    const EntryStart& entry = entries_[d];
    DescriptorWalker walker(entryBytes(d), {}, keyCapacity_, entry.firstRecord, entry.endRecord);
    while (walker.next()) {
        if (walker.index() == c - entry.firstChunk) return walker.record();
    }
    return -1;
}

std::vector<std::int32_t> ChunkDirectory::firstRecords() const {
    std::vector<std::int32_t> firsts(static_cast<std::size_t>(chunkCount_), -1);
    for (std::size_t d = 0; d < entries_.size(); ++d) {
        const EntryStart& entry = entries_[d];
        DescriptorWalker walker(entryBytes(d), {}, keyCapacity_, entry.firstRecord, entry.endRecord);
        while (walker.next() && walker.index() < std::int32_t(entry.descriptors)) {
            firsts[static_cast<std::size_t>(entry.firstChunk + walker.index())] = walker.record();
        }
    }
    return firsts;
}

// The entry: the last whose first key is not above the key (entry 0 when
// the key is below all). Then, inside it, the descriptors one after another,
// as their keys are front-coded against each other.
ChunkDirectory::Chunk ChunkDirectory::chunkForKey(std::span<const unsigned char> key) {
    if (entries_.empty()) return {};
    std::size_t low = 1;
    std::size_t high = entries_.size();
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (compareRecords(firstKey(middle), key) > 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    const std::size_t d = low - 1;
    const EntryStart& entry = entries_[d];
    DescriptorWalker walker(entryBytes(d), keyBuffer_, keyCapacity_, entry.firstRecord, entry.endRecord);
    Chunk chosen{entry.firstChunk, entry.firstRecord};
    while (walker.next() && compareRecords(walker.key(), key) <= 0) {
        chosen = Chunk{entry.firstChunk + walker.index(), walker.record()};
    }
    return chosen;
}

ChunkDirectory::Chunk ChunkDirectory::chunkForRecord(std::int32_t n) const {
    auto after = std::upper_bound(entries_.begin(), entries_.end(), n,
                                  [](std::int32_t record, const EntryStart& e) { return record < e.firstRecord; });
    if (after == entries_.begin()) return {};
    const std::size_t d = static_cast<std::size_t>(after - entries_.begin()) - 1;
    const EntryStart& entry = entries_[d];
    DescriptorWalker walker(entryBytes(d), {}, keyCapacity_, entry.firstRecord, entry.endRecord);
    Chunk chosen{entry.firstChunk, entry.firstRecord};
    while (walker.next() && walker.record() <= n) chosen = Chunk{entry.firstChunk + walker.index(), walker.record()};
    return chosen;
}

}  // namespace vx
