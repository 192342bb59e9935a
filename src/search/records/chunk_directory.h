// The directory of a keyed record file: its entries of chunk descriptors,
// held as read. It answers which chunk to read for a key (the last chunk
// whose first record is not above it) and which chunk holds a record
// number, each by a binary search over the entries' first descriptors and a
// walk of one entry's descriptors. Reading decodes only each entry's count
// and first descriptor, so that opening a file costs the same whatever its
// size; the other descriptors of a large directory are decoded, and
// checked, by the walks that pass them, which treat one that does not fit
// as the end of the entry (a small one is checked whole when it is read).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

    std::int32_t chunkCount() const { return chunkCount_; }
    // The number of the first record of chunk c (below chunkCount()); -1
    // when its descriptor does not decode. Safe beside other const calls.
    std::int32_t firstRecordOf(std::int32_t c) const;
    // The first record of every chunk in order (-1 where a descriptor does
    // not decode), for a reader of the whole file.
    std::vector<std::int32_t> firstRecords() const;

    // The last chunk whose first key is not above the key; chunk 0 when the
    // key is below every chunk.
    Chunk chunkForKey(std::span<const unsigned char> key);
    // The last chunk whose first record number is not above n; none when n
    // lies before the first chunk. Safe beside other const calls.
    Chunk chunkForRecord(std::int32_t n) const;

private:
    // What reading learnt about one directory entry.
    struct EntryStart {
        std::int32_t firstChunk;   // running sum of the descriptor counts
        std::int32_t firstRecord;  // of its first descriptor
        std::int32_t endRecord;    // the next entry's first record, or the record count
        std::uint32_t descriptors;
        std::uint32_t keyOffset;  // its first key, spelled inside the directory
        std::uint32_t keyLength;
    };

    std::span<const unsigned char> entryBytes(std::size_t entry) const;
    std::span<const unsigned char> firstKey(std::size_t entry) const;
    // Whether every entry's descriptors decode, as many as it says.
    bool everyEntryWalks() const;
    // The entry that holds chunk c.
    std::size_t entryOfChunk(std::int32_t c) const;

    BudgetVector<unsigned char> bytes_;
    std::uint32_t entrySize_ = 0;
    std::uint32_t keyCapacity_ = 0;
    std::int32_t chunkCount_ = 0;
    BudgetVector<EntryStart> entries_;
    BudgetVector<unsigned char> keyBuffer_;  // chunk keys rebuilt while choosing
};

// Record order: unsigned bytes over the shorter length, then the shorter first.
int compareRecords(std::span<const unsigned char> a, std::span<const unsigned char> b);

}  // namespace vx
