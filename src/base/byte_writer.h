// The writing side of ByteReader: big-endian numbers, the keyed record
// files' byte-coded lengths and byte runs, put through an output iterator.
// That is a pointer into a buffer the caller made large enough (a block, a
// four-byte value) or a back inserter of a growing container (a directory
// entry, an information file). What a writer puts, a reader takes back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "base/byte_reader.h"

namespace vx {

template <class Out>
class ByteWriter {
public:
    explicit ByteWriter(Out out) : out_(out) {}

    void u8(std::uint32_t value) { number(value, 1); }
    void u16(std::uint32_t value) { number(value, 2); }
    void u24(std::uint32_t value) { number(value, 3); }
    void u32(std::uint32_t value) { number(value, 4); }

    // The low count bytes (0 to 8) of value, most significant first. The
    // builder's index keys take more than four.
    void number(std::uint64_t value, std::size_t count) {
        for (std::size_t i = count; i > 0; --i) *out_++ = static_cast<unsigned char>(value >> (8 * (i - 1)));
    }

    // A length of at most kLongestByteCodedLength in the byte coding that
    // ByteReader::byteCodedLength reads: one byte below the escape, else
    // the escape and two bytes.
    void byteCodedLength(std::uint32_t length) {
        if (length < kByteCodedLengthEscape) {
            u8(length);
        } else {
            u8(kByteCodedLengthEscape);
            u16(length);
        }
    }

    void bytes(std::span<const unsigned char> run) { out_ = std::copy(run.begin(), run.end(), out_); }

    // Where the next byte goes.
    Out position() const { return out_; }

private:
    Out out_;
};

// The bytes ByteWriter::byteCodedLength takes for the length.
constexpr std::size_t byteCodedLengthSize(std::uint32_t length) { return length < kByteCodedLengthEscape ? 1 : 3; }

// A writer that appends to a container of bytes.
template <class Bytes>
ByteWriter<std::back_insert_iterator<Bytes>> appendingTo(Bytes& bytes) {
    return ByteWriter(std::back_inserter(bytes));
}

}  // namespace vx
