#include "ui/saved_block.h"

#include <cstring>
#include <utility>

#include "base/memory.h"

namespace vx {

SavedBlock::SavedBlock(std::uint32_t width, std::uint32_t height) {
    std::uint32_t size = kHeaderBytes + 2 * width * height;
    bytes_ = static_cast<unsigned char*>(allocate(size));
    std::memcpy(bytes_, &width, 4);
    std::memcpy(bytes_ + 4, &height, 4);
}

SavedBlock::~SavedBlock() {
    if (bytes_) release(bytes_);
}

SavedBlock::SavedBlock(SavedBlock&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}

SavedBlock& SavedBlock::operator=(SavedBlock&& other) noexcept {
    if (this != &other) {
        if (bytes_) release(bytes_);
        bytes_ = std::exchange(other.bytes_, nullptr);
    }
    return *this;
}

std::uint32_t SavedBlock::width() const {
    std::uint32_t value = 0;
    if (bytes_) std::memcpy(&value, bytes_, 4);
    return value;
}

std::uint32_t SavedBlock::height() const {
    std::uint32_t value = 0;
    if (bytes_) std::memcpy(&value, bytes_ + 4, 4);
    return value;
}

unsigned char* SavedBlock::row(std::uint32_t y) { return bytes_ + kHeaderBytes + 2 * width() * y; }

const unsigned char* SavedBlock::row(std::uint32_t y) const { return bytes_ + kHeaderBytes + 2 * width() * y; }

}  // namespace vx
