// The directory of a keyed record file: the chunk descriptors of every
// directory entry, held whole in memory. It answers which chunk to read for
// a key (the last chunk whose first record is not above it) and which chunk
// holds a record number, each by a binary search, and checks once when it
// is read that every descriptor fits, so the walks later meet only lengths
// that do.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"

namespace vx {

class ChunkDirectory {
public:
    // A chunk and the number of its first record; number -1 for none.
    struct Chunk {
        std::int32_t number = -1;
        std::int32_t firstRecord = -1;
    };

    // Takes the directory's bytes: entryCount entries of entrySize bytes
    // that together must describe exactly chunkCount chunks, every entry
    // starting on a record below recordCount. Chunk keys are at most
    // keyCapacity bytes. False, leaving an empty directory, on damage.
    bool read(BudgetVector<unsigned char> bytes, std::uint32_t entrySize, std::int32_t entryCount,
              std::int32_t chunkCount, std::int32_t recordCount, std::uint32_t keyCapacity);

    std::int32_t chunkCount() const { return static_cast<std::int32_t>(chunkFirstRecords_.size()); }
    // The number of the first record of chunk c (below chunkCount()).
    std::int32_t firstRecordOf(std::int32_t c) const { return chunkFirstRecords_[static_cast<std::size_t>(c)]; }

    // The last chunk whose first key is not above the key; chunk 0 when the
    // key is below every chunk.
    Chunk chunkForKey(std::span<const unsigned char> key);
    // The last chunk whose first record number is not above n; none when n
    // lies before the first chunk.
    Chunk chunkForRecord(std::int32_t n) const;

private:
    // What reading learnt about one directory entry.
    struct EntryStart {
        std::int32_t firstChunk;    // running sum of the descriptor counts
        std::uint32_t keyOffset;    // its first key, spelled inside the directory
        std::uint32_t keyLength;
    };

    std::span<const unsigned char> entryBytes(std::size_t entry) const;
    std::span<const unsigned char> firstKey(std::size_t entry) const;

    BudgetVector<unsigned char> bytes_;
    std::uint32_t entrySize_ = 0;
    BudgetVector<EntryStart> entries_;
    BudgetVector<std::int32_t> chunkFirstRecords_;
    BudgetVector<unsigned char> keyBuffer_;  // chunk keys rebuilt while choosing
};

// Record order: unsigned bytes over the shorter length, then the shorter first.
int compareRecords(std::span<const unsigned char> a, std::span<const unsigned char> b);

}  // namespace vx
