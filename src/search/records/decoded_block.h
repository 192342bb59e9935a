// The records of one block rebuilt once and kept back to back, so that a
// read by record number inside the block is a look-up, not a walk from the
// block's start, and a find inside it a binary search. The keyed record
// file keeps a few of these for the blocks it read last.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"
#include "search/records/block_cursor.h"

namespace vx {

class DecodedBlock {
public:
    // Rebuilds the records of the block (global number block) with the
    // cursor, up to the first that does not decode. Stops early, leaving
    // complete() false, when the records would take more than byteLimit
    // bytes: the caller then walks the rest with a cursor.
    void decode(BlockCursor& cursor, std::int32_t block, std::span<const unsigned char> bytes, std::int32_t firstRecord,
                std::int32_t endRecord, std::size_t byteLimit);
    void forget() { block_ = -1; }

    std::int32_t block() const { return block_; }
    std::int32_t firstRecord() const { return first_; }
    // One past the last record rebuilt.
    std::int32_t endRecord() const { return first_ + static_cast<std::int32_t>(kept_.size()); }
    bool holds(std::int32_t n) const { return block_ >= 0 && n >= first_ && n < endRecord(); }
    // False when the byte limit stopped the rebuilding before the block's end.
    bool complete() const { return complete_; }

    // Record n, which the block holds, and the prefix its coding kept.
    std::span<const unsigned char> record(std::int32_t n) const {
        std::size_t i = static_cast<std::size_t>(n - first_);
        return {bytes_.data() + starts_[i], starts_[i + 1] - starts_[i]};
    }
    std::uint32_t kept(std::int32_t n) const { return kept_[static_cast<std::size_t>(n - first_)]; }

    // The first record held that is not below the key, or endRecord().
    std::int32_t lowerBound(std::span<const unsigned char> key) const;

    std::uint64_t lastUse = 0;

private:
    std::int32_t block_ = -1;
    std::int32_t first_ = 0;
    bool complete_ = true;
    BudgetVector<unsigned char> bytes_;
    BudgetVector<std::uint32_t> starts_;  // of each record, plus one end value
    BudgetVector<std::uint32_t> kept_;
};

}  // namespace vx
