// A string of bits built from unsigned fields, most significant bit first;
// the last byte is padded with zero bits.
#pragma once

#include <cstdint>
#include <string>

namespace vx::mkdb {

class BitString {
public:
    // Appends the low `width` bits of value (width up to 32).
    void put(std::uint32_t value, int width) {
        for (int bit = width - 1; bit >= 0; --bit) {
            if (bits_ % 8 == 0) {
                bytes_.push_back('\0');
            }
            if ((value >> bit) & 1u) {
                bytes_.back() = static_cast<char>(static_cast<unsigned char>(bytes_.back()) | (0x80u >> (bits_ % 8)));
            }
            ++bits_;
        }
    }

    void clear() {
        bytes_.clear();
        bits_ = 0;
    }
    std::size_t bits() const { return bits_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t bits_ = 0;
};

}  // namespace vx::mkdb
