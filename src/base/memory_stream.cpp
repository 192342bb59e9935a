#include "base/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "base/file_stream.h"

namespace vx {

namespace {
constexpr std::uint32_t kMemoryStreamBuffer = 1024;
}

MemoryStream::MemoryStream(std::string logicalName) : ByteStream(kMemoryStreamBuffer) {
    FileStream file(std::move(logicalName), 0, OpenMode::Read);
    size_ = file.length();
    setLength(size_);
    data_ = static_cast<unsigned char*>(allocate(size_));
    std::uint32_t got = file.readBlock(data_, size_);
    if (got < size_) std::memset(data_ + got, 0, size_ - got);
}

MemoryStream::MemoryStream(std::span<const unsigned char> bytes) : ByteStream(kMemoryStreamBuffer) {
    size_ = static_cast<std::uint32_t>(bytes.size());
    setLength(size_);
    data_ = static_cast<unsigned char*>(allocate(size_));
    if (size_ > 0) std::memcpy(data_, bytes.data(), size_);
}

MemoryStream::~MemoryStream() { release(data_); }

std::uint32_t MemoryStream::readAt(void* destination, std::uint32_t at, std::uint32_t count) {
    if (at >= size_) return 0;
    std::uint32_t n = std::min(count, size_ - at);
    std::memcpy(destination, data_ + at, n);
    return n;
}

std::uint32_t MemoryStream::writeAt(const void*, std::uint32_t, std::uint32_t) { return 0; }

}  // namespace vx
