// A string of bits built from unsigned fields, most significant bit first;
// the last byte is padded with zero bits.
#pragma once

#include <cstdint>
#include <string>

namespace vx::mkdb {

class BitString {
public:
    // Appends the low `width` bits of value (width up to 32), filling the
    // last byte and then whole bytes.
    void put(std::uint32_t value, int width) {
        while (width > 0) {
            if (bits_ % 8 == 0) {
                bytes_.push_back('\0');
            }
            const int free = 8 - static_cast<int>(bits_ % 8);
            const int take = width < free ? width : free;
            const std::uint32_t chunk = (value >> (width - take)) & ((1u << take) - 1);
            bytes_.back() = static_cast<char>(static_cast<unsigned char>(bytes_.back()) | (chunk << (free - take)));
            width -= take;
            bits_ += static_cast<std::size_t>(take);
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
