#include "search/records/block_cursor.h"

#include <cstring>

namespace vx {

BlockCursor::BlockCursor(bool nibbleCoding, std::uint32_t capacity) : nibbleCoding_(nibbleCoding), buffer_(capacity) {}

void BlockCursor::start(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord) {
    reader_ = ByteReader(block, 2);
    active_ = true;
    first_ = firstRecord;
    end_ = endRecord;
    number_ = firstRecord - 1;
    length_ = 0;
    prefix_ = 0;
}

bool BlockCursor::next() {
    if (!active_ || number_ + 1 >= end_) return false;
    std::uint32_t prefix;
    std::uint32_t suffix;
    if (nibbleCoding_) {
        std::uint32_t head = reader_.u8();
        prefix = head >> 4;
        suffix = head & 0x0F;
        if (prefix == 0) prefix = reader_.u8();
        if (suffix == 0) suffix = reader_.u8();
    } else {
        prefix = reader_.byteCodedLength();
        suffix = reader_.byteCodedLength();
    }
    const std::uint32_t capacity = static_cast<std::uint32_t>(buffer_.size());
    if (reader_.failed() || prefix > length_ || suffix > capacity - prefix) {
        active_ = false;
        return false;
    }
    std::span<const unsigned char> bytes = reader_.bytes(suffix);
    if (reader_.failed()) {
        active_ = false;
        return false;
    }
    if (suffix > 0) std::memcpy(buffer_.data() + prefix, bytes.data(), suffix);
    length_ = prefix + suffix;
    prefix_ = prefix;
    ++number_;
    return true;
}

}  // namespace vx
