#include "search/records/chunk_directory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/byte_reader.h"

namespace vx {

namespace {

// Walks the chunk descriptors of one directory entry, rebuilding each
// descriptor's key against the previous one in a buffer of keyCapacity bytes.
class DescriptorWalker {
public:
    DescriptorWalker(std::span<const unsigned char> entry, std::span<unsigned char> keyBuffer)
        : reader_(entry), key_(keyBuffer) {
        remaining_ = reader_.u16();
        if (reader_.failed()) remaining_ = 0;
    }

    std::uint32_t descriptorCount() const { return remaining_ + static_cast<std::uint32_t>(index_ + 1); }

    // Decodes the next descriptor; false after the last one or on bad bytes.
    bool next() {
        if (remaining_ == 0) return false;
        --remaining_;
        std::uint32_t record = reader_.u32();
        std::uint32_t prefix = reader_.byteCodedLength();
        std::uint32_t suffix = reader_.byteCodedLength();
        suffixOffset_ = static_cast<std::uint32_t>(reader_.offset());
        std::span<const unsigned char> bytes = reader_.bytes(suffix);
        if (reader_.failed() || prefix > keyLength_ || suffix > key_.size() - prefix) {
            remaining_ = 0;
            return false;
        }
        if (suffix > 0) std::memcpy(key_.data() + prefix, bytes.data(), suffix);
        keyLength_ = prefix + suffix;
        record_ = static_cast<std::int32_t>(record);
        ++index_;
        return true;
    }

    std::int32_t record() const { return record_; }
    std::span<const unsigned char> key() const { return key_.first(keyLength_); }
    std::int32_t index() const { return index_; }  // of the descriptor last decoded
    // Where the last descriptor's suffix bytes begin inside the entry.
    std::uint32_t suffixOffset() const { return suffixOffset_; }

private:
    ByteReader reader_;
    std::span<unsigned char> key_;
    std::uint32_t keyLength_ = 0;
    std::uint32_t remaining_ = 0;
    std::int32_t record_ = -1;
    std::int32_t index_ = -1;
    std::uint32_t suffixOffset_ = 0;
};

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
    keyBuffer_.assign(keyCapacity, 0);
    entries_.clear();
    chunkFirstRecords_.clear();
    if (entryCount <= 0 || bytes_.size() < std::size_t(entryCount) * entrySize) return false;
    entries_.reserve(static_cast<std::size_t>(entryCount));
    chunkFirstRecords_.reserve(static_cast<std::size_t>(chunkCount));
    bool sound = true;
    // Every chunk holds at least one record, so the chunks' first records
    // rise; one out of order would give a record to two chunks.
    std::int64_t previousRecord = -1;
    for (std::size_t d = 0; sound && d < std::size_t(entryCount); ++d) {
        DescriptorWalker walker(entryBytes(d), keyBuffer_);
        const std::uint32_t descriptors = walker.descriptorCount();
        EntryStart start{static_cast<std::int32_t>(chunkFirstRecords_.size()), 0, 0};
        std::uint32_t decoded = 0;
        while (walker.next()) {
            if (decoded == 0) {
                start.keyOffset = static_cast<std::uint32_t>(d * entrySize) + walker.suffixOffset();
                start.keyLength = static_cast<std::uint32_t>(walker.key().size());
            }
            if (walker.record() <= previousRecord || walker.record() >= recordCount) break;
            previousRecord = walker.record();
            if (chunkFirstRecords_.size() == std::size_t(chunkCount)) break;
            chunkFirstRecords_.push_back(walker.record());
            ++decoded;
        }
        sound = descriptors > 0 && decoded == descriptors;
        entries_.push_back(start);
    }
    if (!sound || chunkFirstRecords_.size() != std::size_t(chunkCount)) {
        entries_.clear();
        chunkFirstRecords_.clear();
        return false;
    }
    return true;
}

std::span<const unsigned char> ChunkDirectory::entryBytes(std::size_t entry) const {
    return std::span<const unsigned char>(bytes_.data() + entry * entrySize_, entrySize_);
}

std::span<const unsigned char> ChunkDirectory::firstKey(std::size_t entry) const {
    return std::span<const unsigned char>(bytes_.data() + entries_[entry].keyOffset, entries_[entry].keyLength);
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
    DescriptorWalker walker(entryBytes(d), keyBuffer_);
    std::int32_t counted = 0;
    while (walker.next() && compareRecords(walker.key(), key) <= 0) ++counted;
    std::int32_t chunk = entries_[d].firstChunk + std::max(counted - 1, 0);
    return Chunk{chunk, chunkFirstRecords_[static_cast<std::size_t>(chunk)]};
}

ChunkDirectory::Chunk ChunkDirectory::chunkForRecord(std::int32_t n) const {
    auto after = std::upper_bound(chunkFirstRecords_.begin(), chunkFirstRecords_.end(), n);
    if (after == chunkFirstRecords_.begin()) return {};
    std::int32_t chunk = static_cast<std::int32_t>(after - chunkFirstRecords_.begin()) - 1;
    return Chunk{chunk, *(after - 1)};
}

}  // namespace vx
