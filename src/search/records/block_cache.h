// A small cache of the blocks of one keyed record file, so that reading a
// record whose block was read lately costs no system call. Blocks are
// replaced least recently used first. It also remembers, for every chunk
// read once, the first record number of each of its blocks, so that a
// later read by record number fetches the one block that holds the record
// instead of the whole chunk.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"

namespace vx {

class BlockCache {
public:
    // Room for capacity blocks (at least one chunk) of blockSize bytes, of
    // a file of blockCount blocks grouped blocksPerChunk to a chunk.
    BlockCache(std::uint32_t blockSize, std::uint32_t capacity, std::int32_t blockCount, std::int32_t blocksPerChunk);

    // The cached bytes of a block, or none.
    std::span<const unsigned char> find(std::int32_t block);
    // Room for the bytes of a block, taking the place of the least recently
    // used one. The caller fills it; until then find must not be asked for
    // it (a failed fill is undone by forget).
    std::span<unsigned char> place(std::int32_t block);
    // Room for the bytes of blocks first.. first+count-1 back to back, so
    // that they can be read in one piece: new slots while the cache has
    // room for them all and holds none of the blocks, else none (the
    // caller then places them one by one).
    std::span<unsigned char> placeRun(std::int32_t first, std::int32_t count);
    void forget(std::int32_t block);

    // The first record number of each block of a chunk plus one end value
    // (blocks + 1 values), or none when the chunk was never read whole.
    std::span<const std::int32_t> blockFirsts(std::int32_t chunk) const;
    void setBlockFirsts(std::int32_t chunk, std::span<const std::int32_t> firsts);

    std::uint32_t capacity() const { return capacity_; }

private:
    // The tables are made on first use, so that opening a file that is
    // never read costs nothing but this object.
    void prepare();

    std::uint32_t blockSize_;
    std::uint32_t capacity_;
    std::int32_t blockCount_;
    std::size_t chunkCount_;
    std::size_t stride_;  // values kept per chunk: its most blocks + 1
    bool prepared_ = false;
    // Takes slot for block, out of the block it held before.
    void assign(std::int32_t slot, std::int32_t block);
    // A new slot for block in bytes of a run of fresh slots.
    std::int32_t newSlot(std::int32_t block, unsigned char* bytes);

    // The slots' bytes, allocated as runs of one or more slots when first
    // taken, so that they never move while a cursor reads them.
    BudgetVector<ZeroedTable<unsigned char>> runs_;
    BudgetVector<unsigned char*> slots_;
    BudgetVector<std::int32_t> slotBlock_;  // the block each slot holds, or -1
    BudgetVector<std::uint64_t> slotUsed_;  // when each slot was last used
    std::uint64_t clock_ = 0;
    // The tables per block and per chunk are sized by the file; they start
    // as zeros that touch no memory, so a look-up that reads a chunk or two
    // of a large file pays only for the entries it uses.
    ZeroedTable<std::int32_t> blockSlot_;  // the slot of each block plus one, 0 for none
    // Per chunk: its blocks' first record numbers, whether they are known,
    // and how many blocks it has.
    ZeroedTable<std::int32_t> firsts_;
    ZeroedTable<std::uint8_t> known_;
    ZeroedTable<std::int32_t> chunkBlocks_;
};

}  // namespace vx
