// What the three secondary indexes share: their keyed record file, a copy
// of the entry they stand in, and a bit reader over that entry.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/memory.h"

namespace vx {

class KeyedRecordFile;

class IndexCursor {
public:
    explicit IndexCursor(std::unique_ptr<KeyedRecordFile> file);
    ~IndexCursor();
    IndexCursor(const IndexCursor&) = delete;
    IndexCursor& operator=(const IndexCursor&) = delete;

    // Number of entries; 0 for a missing or unusable file.
    std::int32_t count() const;
    // The first entry not below the key, or -1.
    std::int32_t find(std::span<const unsigned char> key);

    // The bytes of an entry without making it current (valid until the next
    // call); empty when it cannot be read.
    std::span<const unsigned char> peek(std::int32_t entryNumber);

    // Makes the entry current (a copy of its bytes); false when it cannot be
    // read, which leaves the current entry as it was.
    bool load(std::int32_t entryNumber);
    std::int32_t entryNumber() const { return entryNumber_; }
    std::span<const unsigned char> bytes() const { return {entry_.data(), entry_.size()}; }

    // Bit reading over the current entry, most significant bit first. A
    // read past the end of the entry is refused rather than made up.
    std::uint32_t bitPosition() const { return bit_; }
    void setBitPosition(std::uint32_t bit) { bit_ = bit; }
    std::uint32_t bitsLeft() const;
    bool hasBits(std::uint32_t count) const { return bitsLeft() >= count; }
    // Up to 32 bits; the caller checks hasBits first.
    std::uint32_t takeBits(std::uint32_t count);

private:
    std::unique_ptr<KeyedRecordFile> file_;
    BudgetVector<unsigned char> entry_;
    std::int32_t entryNumber_ = -1;
    std::uint32_t bit_ = 0;
};

}  // namespace vx
