// A copy of a rectangle of cells, taken so it can be put back later. The
// block is one allocation from the memory budget laid out as video memory
// is: 32-bit width, 32-bit height, then height rows of width cells, each
// cell a character byte followed by an attribute byte.
#pragma once

#include <cstdint>

namespace vx {

class SavedBlock {
public:
    static constexpr std::uint32_t kHeaderBytes = 8;

    SavedBlock() = default;
    SavedBlock(std::uint32_t width, std::uint32_t height);
    ~SavedBlock();
    SavedBlock(SavedBlock&& other) noexcept;
    SavedBlock& operator=(SavedBlock&& other) noexcept;
    SavedBlock(const SavedBlock&) = delete;
    SavedBlock& operator=(const SavedBlock&) = delete;

    bool empty() const { return bytes_ == nullptr; }
    std::uint32_t width() const;
    std::uint32_t height() const;
    std::uint32_t byteSize() const { return kHeaderBytes + 2 * width() * height(); }
    // The 2 * width bytes of one row.
    unsigned char* row(std::uint32_t y);
    const unsigned char* row(std::uint32_t y) const;
    const unsigned char* bytes() const { return bytes_; }

private:
    unsigned char* bytes_ = nullptr;
};

}  // namespace vx
