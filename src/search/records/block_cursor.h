// Decodes the records of one block of a keyed record file, one after
// another: a block is a 16-bit record count followed by its records, each
// front-coded against the previous one (byte coding: prefix and suffix
// lengths of one byte or 255 and two bytes; nibble coding: both lengths in
// one byte, a 0 nibble meaning a byte of its own follows). Lengths that
// would run past the block or the record buffer end the block early.
#pragma once

#include <cstdint>
#include <span>

#include "base/byte_reader.h"
#include "base/memory.h"

namespace vx {

class BlockCursor {
public:
    // Records are rebuilt in a buffer of capacity bytes (the block size).
    BlockCursor(bool nibbleCoding, std::uint32_t capacity);

    // Sets the cursor before the first record of the block, whose records
    // are numbered firstRecord up to (not including) endRecord. The bytes
    // must stay valid while the cursor decodes them.
    void start(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord);
    // Forgets the block: active() is false until the next start.
    void stop() { active_ = false; }

    // Rebuilds the next record; false at the end of the block or on bytes
    // that do not decode, which stops the cursor.
    bool next();

    bool active() const { return active_; }
    // The number of the record rebuilt last: firstRecord - 1 right after
    // start.
    std::int32_t number() const { return number_; }
    std::int32_t firstRecord() const { return first_; }
    std::int32_t endRecord() const { return end_; }
    std::span<const unsigned char> record() const { return {buffer_.data(), length_}; }
    // How many leading bytes the record rebuilt last kept from the one
    // before it (0 for the first record of the block).
    std::uint32_t keptPrefix() const { return prefix_; }

    // The number of records a block says it holds.
    static std::uint32_t recordCountOf(std::span<const unsigned char> block) { return bigEndianAt(block, 0, 2); }

private:
    bool nibbleCoding_;
    BudgetVector<unsigned char> buffer_;
    ByteReader reader_;
    bool active_ = false;
    std::int32_t first_ = 0;
    std::int32_t end_ = 0;
    std::int32_t number_ = -1;
    std::uint32_t length_ = 0;
    std::uint32_t prefix_ = 0;
};

}  // namespace vx
