#include "base/file_stream.h"

#include <cstdio>

#include "base/fatal.h"

namespace vx {

FileStream::FileStream(std::string logicalName, std::uint32_t bufferSize, OpenMode mode)
    : ByteStream(bufferSize), name_(std::move(logicalName)) {
    handle_.reset(new FileHandle(name_, mode));
    setLength(handle_->fileLength());
}

FileStream::~FileStream() { flush(); }

std::uint32_t FileStream::readAt(void* destination, std::uint32_t at, std::uint32_t count) {
    return handle_->readAt(destination, at, count);
}

std::uint32_t FileStream::writeAt(const void* source, std::uint32_t at, std::uint32_t count) {
    std::uint32_t written = handle_->writeAt(source, at, count);
    if (written < count) {
        // Carrying on would lose data without a word; the program ends here.
        std::string message = "ERROR: Could not write to file: " + name_ + "\n";
        fatalExit(message.c_str());
    }
    return written;
}

}  // namespace vx
