// Walks the chunk descriptors of one entry of a keyed record file's
// directory: a 16-bit count, then per chunk the number of its first record
// and its first record's key, front-coded against the key before it in the
// same entry. Both the directory held in memory and the look-ups that probe
// it on disk decode entries with it.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "base/byte_reader.h"

namespace vx {

// Walks the chunk descriptors of one directory entry, rebuilding each
// descriptor's key against the previous one in a buffer of keyCapacity
// bytes; without a buffer the keys' lengths alone are followed (a walk for
// record numbers, which may run on several threads at once). A descriptor
// whose lengths do not fit, or whose record does not rise above the one
// before inside the entry's records, ends the walk.
class DescriptorWalker {
public:
    DescriptorWalker(std::span<const unsigned char> entry, std::span<unsigned char> keyBuffer,
                     std::uint32_t keyCapacity, std::int32_t firstRecord, std::int32_t endRecord)
        : reader_(entry), key_(keyBuffer), keyCapacity_(keyCapacity), record_(firstRecord - 1), end_(endRecord) {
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
        const bool rises = std::int64_t(record) > record_ && std::int64_t(record) < end_;
        if (reader_.failed() || prefix > keyLength_ || suffix > keyCapacity_ - prefix || !rises) {
            remaining_ = 0;
            return false;
        }
        if (suffix > 0 && !key_.empty()) std::memcpy(key_.data() + prefix, bytes.data(), suffix);
        keyLength_ = prefix + suffix;
        record_ = static_cast<std::int32_t>(record);
        ++index_;
        return true;
    }

    // Below end_, an int32_t, once a descriptor is decoded.
    std::int32_t record() const { return static_cast<std::int32_t>(record_); }
    std::span<const unsigned char> key() const { return key_.first(keyLength_); }
    std::uint32_t keyLength() const { return keyLength_; }
    std::int32_t index() const { return index_; }  // of the descriptor last decoded
    // Where the last descriptor's suffix bytes begin inside the entry.
    std::uint32_t suffixOffset() const { return suffixOffset_; }

private:
    ByteReader reader_;
    std::span<unsigned char> key_;
    std::uint32_t keyCapacity_;
    std::uint32_t keyLength_ = 0;
    std::uint32_t remaining_ = 0;
    std::int64_t record_;
    std::int64_t end_;
    std::int32_t index_ = -1;
    std::uint32_t suffixOffset_ = 0;
};

}  // namespace vx
