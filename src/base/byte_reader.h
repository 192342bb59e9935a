// A bounded reader of big-endian numbers and byte runs over bytes held in
// memory (a directory entry, a block, an information file). Reading past
// the end never touches memory outside the bytes: it yields 0 (or no
// bytes) and marks the reader failed, and the failure sticks, so a caller
// reads a whole group of values and checks once afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vx {

// The keyed record files' byte coding of a length: one byte below the
// escape, or the escape byte followed by the length in two bytes.
inline constexpr std::uint32_t kByteCodedLengthEscape = 255;
inline constexpr std::uint32_t kLongestByteCodedLength = 0xFFFF;

// Reads a byte-coded length at at and moves at past it; false when the
// bytes before end do not hold it whole. Scans that walk a block through a
// raw pointer call it directly; ByteReader::byteCodedLength wraps it.
inline bool takeByteCodedLength(const unsigned char*& at, const unsigned char* end, std::uint32_t& length) {
    if (at == end) return false;
    length = *at++;
    if (length != kByteCodedLengthEscape) return true;
    if (end - at < 2) return false;
    length = (std::uint32_t{at[0]} << 8) | at[1];
    at += 2;
    return true;
}

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const unsigned char> bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {
        if (at > bytes.size()) fail();
    }

    std::uint32_t u8() { return number(1); }
    std::uint32_t u16() { return number(2); }
    std::uint32_t u24() { return number(3); }
    std::uint32_t u32() { return number(4); }

    // A big-endian number of count bytes (0 to 4); 0 bytes read as 0.
    std::uint32_t number(std::size_t count) {
        if (!has(count)) return 0;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes_[at_ + i];
        at_ += count;
        return value;
    }

    // A length in the keyed record files' byte coding (see
    // takeByteCodedLength).
    std::uint32_t byteCodedLength() {
        const unsigned char* at = bytes_.data() + at_;
        std::uint32_t length = 0;
        if (failed_ || !takeByteCodedLength(at, bytes_.data() + bytes_.size(), length)) {
            fail();
            return 0;
        }
        at_ = static_cast<std::size_t>(at - bytes_.data());
        return length;
    }

    // The next count bytes, or none (and failed) when fewer remain.
    std::span<const unsigned char> bytes(std::size_t count) {
        if (!has(count)) return {};
        std::span<const unsigned char> run = bytes_.subspan(at_, count);
        at_ += count;
        return run;
    }

    void skip(std::size_t count) { bytes(count); }

    std::size_t offset() const { return at_; }
    std::size_t remaining() const { return bytes_.size() - at_; }
    bool failed() const { return failed_; }

private:
    bool has(std::size_t count) {
        if (failed_ || bytes_.size() - at_ < count) {
            fail();
            return false;
        }
        return true;
    }
    void fail() {
        failed_ = true;
        at_ = bytes_.size();
    }

    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// The big-endian number of count bytes at offset at; 0 when they are not
// all inside the bytes.
inline std::uint32_t bigEndianAt(std::span<const unsigned char> bytes, std::size_t at, std::size_t count) {
    ByteReader reader(bytes, at);
    return reader.number(count);
}

}  // namespace vx
