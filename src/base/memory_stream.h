#pragma once

#include <span>
#include <string>

#include "base/byte_stream.h"

namespace vx {

// A private in-memory copy of a whole file, read once at construction.
// Writes are not kept.
class MemoryStream : public ByteStream {
public:
    explicit MemoryStream(std::string logicalName);
    // A stream over a copy of the given bytes (tests, and data made in memory).
    explicit MemoryStream(std::span<const unsigned char> bytes);
    ~MemoryStream() override;

    std::uint32_t readAt(void* destination, std::uint32_t at, std::uint32_t count) override;
    std::uint32_t writeAt(const void* source, std::uint32_t at, std::uint32_t count) override;

private:
    unsigned char* data_ = nullptr;
    std::uint32_t size_ = 0;
};

}  // namespace vx
