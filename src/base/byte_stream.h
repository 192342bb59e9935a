// Random-access byte streams with an optional window buffer, typed accessors
// in both byte orders, block transfers and a line reader. Concrete streams
// only say how to read and write a run of bytes at a position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/memory.h"

namespace vx {

class ByteStream : public Budgeted {
public:
    static constexpr std::uint32_t kNoWindow = 0xFFFFFFFFu;

    explicit ByteStream(std::uint32_t bufferSize);
    virtual ~ByteStream();
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    virtual std::uint32_t readAt(void* destination, std::uint32_t at, std::uint32_t count) = 0;
    virtual std::uint32_t writeAt(const void* source, std::uint32_t at, std::uint32_t count) = 0;
    virtual void flush();
    // Whether the stream reached what it stands for. A file stream over a
    // file that could not be opened reads as empty, and only this tells the
    // two apart without asking the file system a second time.
    virtual bool reachedFile() const { return true; }

    std::uint32_t length() const { return length_; }
    std::uint32_t position() const { return position_; }
    void setPosition(std::uint32_t position) { position_ = position; }
    bool atEnd() const { return position_ >= length_; }

    std::uint32_t readU8();
    std::uint32_t readU16LE();
    std::uint32_t readU16BE();
    std::uint32_t readU24BE();
    std::uint32_t readU32LE();
    std::uint32_t readU32BE();
    void writeU8(std::uint32_t value);
    void writeU16LE(std::uint32_t value);
    void writeU16BE(std::uint32_t value);
    void writeU24BE(std::uint32_t value);
    void writeU32LE(std::uint32_t value);
    void writeU32BE(std::uint32_t value);

    std::uint32_t readBlock(void* destination, std::uint32_t count);
    std::uint32_t writeBlock(const void* source, std::uint32_t count);
    // Returns destination, or null for capacity 0. Drops CR, stops at LF.
    char* readLine(char* destination, std::uint32_t capacity);
    void writeLine(const char* text);

protected:
    void setLength(std::uint32_t length) { length_ = length; }

private:
    // The window: see byte_stream.cpp.
    std::uint32_t length_ = 0;
    unsigned char* buffer_ = nullptr;
    std::uint32_t bufferSize_ = 0;
    std::uint32_t bufferStart_ = kNoWindow;
    std::uint32_t position_ = 0;
    bool dirty_ = false;

    bool outsideWindow(std::uint32_t bytes) const;
    std::uint32_t windowPiece(std::uint32_t wanted);
    void refill();
    std::uint32_t readValue(std::uint32_t bytes, bool bigEndian);
    void writeValue(std::uint32_t value, std::uint32_t bytes, bool bigEndian);
};

// Open modes of files: read only; read-write, created if missing;
// read-write, created or emptied.
enum class OpenMode : std::uint8_t { Read = 0, ReadWrite = 1, Create = 2 };

// Returns a FileStream on a logical name, or null when the name holds '+'.
std::unique_ptr<ByteStream> openStream(std::string logicalName, std::uint32_t bufferSize, OpenMode mode);

}  // namespace vx
