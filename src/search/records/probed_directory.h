// The chunk directory of a keyed record file, searched where it lies in
// the file instead of being read whole, so that a look-up reads the same
// few bytes whatever the size of the file: a binary search over the
// directory entries (each probe reads one entry's first descriptor), a walk
// of the one entry chosen, and the entry's first chunk number.
//
// That number is the sum of the descriptor counts of all the entries
// before it, which only the whole directory gives. It is found in the
// blocks instead: every chunk begins with its first record spelled whole at
// the start of its first block, and the chunks' first records rise, so a
// binary search over the chunks' first blocks finds the first chunk that
// begins with the entry's first record. When two chunks begin with the same
// record (a run of equal records longer than a chunk) that search cannot
// tell them apart; then, as on any bytes that do not fit, the answer is
// none and the caller reads the directory whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/byte_stream.h"
#include "base/memory.h"
#include "search/records/block_cursor.h"
#include "search/records/chunk_directory.h"

namespace vx {

class ProbedDirectory {
public:
    // The layout numbers the probes need, already checked to lie inside the
    // file.
    struct Layout {
        std::uint32_t directoryOffset = 0;
        std::uint32_t entrySize = 0;
        std::int32_t entryCount = 0;
        std::int32_t chunkCount = 0;
        std::int32_t recordCount = 0;
        std::uint32_t blockSize = 0;
        std::int32_t blocksPerChunk = 0;
    };

    // A chunk and the first record of the chunk after it (the record count
    // after the last chunk).
    struct Found {
        ChunkDirectory::Chunk chunk;
        std::int32_t endRecord = -1;
    };

    // Reads through the stream and decodes chunks' first records with the
    // cursor, which it leaves stopped; both belong to the file.
    ProbedDirectory(ByteStream& stream, BlockCursor& cursor, const Layout& layout);

    // As ChunkDirectory::chunkForKey and chunkForRecord; none when the
    // probes cannot answer.
    std::optional<Found> chunkForKey(std::span<const unsigned char> key);
    std::optional<Found> chunkForRecord(std::int32_t n);

private:
    // What a probe learnt of one entry: its first descriptor.
    struct EntryStart {
        std::int32_t firstRecord = -1;
        std::span<const unsigned char> key;  // inside entry_, valid until the next read
    };

    // Reads entry d into entry_ (only its first bytes unless whole) and
    // decodes its first descriptor.
    std::optional<EntryStart> readEntryStart(std::int32_t d, bool whole);
    // The first record of entry d, or the record count past the last.
    std::optional<std::int32_t> entryFirstRecord(std::int32_t d);
    // Walks entry d, already read whole, to the last chunk that the test
    // accepts (the first chunk at the least).
    template <class Accepts>
    std::optional<Found> chooseInEntry(std::int32_t d, Accepts accepts);
    // The number of the first chunk of entry d, whose first key is key.
    std::optional<std::int32_t> firstChunkOf(std::int32_t d, std::span<const unsigned char> key);
    // The first record of chunk c, decoded from its first block into
    // chunkKey_; false when it does not decode.
    bool readChunkKey(std::int32_t c);
    bool readAt(std::uint64_t at, std::uint32_t count, BudgetVector<unsigned char>& into);

    ByteStream& stream_;
    BlockCursor& cursor_;
    Layout layout_;
    BudgetVector<unsigned char> entry_;
    BudgetVector<unsigned char> keyBuffer_;  // descriptor keys rebuilt
    BudgetVector<unsigned char> entryKey_;   // the chosen entry's first key
    BudgetVector<unsigned char> block_;
    BudgetVector<unsigned char> chunkKey_;
    std::int32_t chunkKeyOf_ = -1;  // the chunk whose first record chunkKey_ holds
    // The entry whose first chunk was found last, and that chunk.
    std::int32_t knownEntry_ = -1;
    std::int32_t knownFirstChunk_ = -1;
};

}  // namespace vx
