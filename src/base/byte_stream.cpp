// The window buffer: bufferStart is the stream position of the buffer's
// first byte, kNoWindow when the buffer holds nothing. Every accessor tests
// the window, so setting the position needs no flush; a value never
// straddles the end of the window.
#include "base/byte_stream.h"

#include <algorithm>
#include <cstring>

#include "base/file_stream.h"

namespace vx {

ByteStream::ByteStream(std::uint32_t bufferSize) : bufferSize_(bufferSize) {
    if (bufferSize_ > 0) buffer_ = static_cast<unsigned char*>(allocate(bufferSize_));
}

// Buffered bytes are written by the concrete stream's destructor, which is
// the last place where its writeAt can still be called.
ByteStream::~ByteStream() {
    if (buffer_ != nullptr) release(buffer_);
}

bool ByteStream::outsideWindow(std::uint32_t bytes) const {
    return position_ < bufferStart_ || position_ - bufferStart_ > bufferSize_ - bytes;
}

void ByteStream::refill() {
    flush();
    bufferStart_ = position_;
    std::uint32_t got = readAt(buffer_, position_, bufferSize_);
    // Bytes beyond the data read as zero rather than as stale contents.
    if (got < bufferSize_) std::memset(buffer_ + got, 0, bufferSize_ - got);
}

void ByteStream::flush() {
    if (buffer_ == nullptr) return;
    if (dirty_) {
        std::uint32_t n = length_ - bufferStart_ < bufferSize_ ? length_ - bufferStart_ : bufferSize_;
        writeAt(buffer_, bufferStart_, n);
        dirty_ = false;
    }
    bufferStart_ = kNoWindow;
}

// Typed values: on a buffered stream through the window, on one without a
// (large enough) buffer straight through readAt and writeAt, after the
// window has been written out and emptied.
namespace {
std::uint32_t fromBytes(const unsigned char* bytes, std::uint32_t count, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t byte = bigEndian ? bytes[i] : bytes[count - 1 - i];
        value = (value << 8) | byte;
    }
    return value;
}

void toBytes(unsigned char* bytes, std::uint32_t value, std::uint32_t count, bool bigEndian) {
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
        if (bigEndian)
            bytes[count - 1 - i] = byte;
        else
            bytes[i] = byte;
    }
}
}  // namespace

std::uint32_t ByteStream::readU8() { return readValue(1, false); }
std::uint32_t ByteStream::readU16LE() { return readValue(2, false); }
std::uint32_t ByteStream::readU16BE() { return readValue(2, true); }
std::uint32_t ByteStream::readU24BE() { return readValue(3, true); }
std::uint32_t ByteStream::readU32LE() { return readValue(4, false); }
std::uint32_t ByteStream::readU32BE() { return readValue(4, true); }
void ByteStream::writeU8(std::uint32_t value) { writeValue(value, 1, false); }
void ByteStream::writeU16LE(std::uint32_t value) { writeValue(value, 2, false); }
void ByteStream::writeU16BE(std::uint32_t value) { writeValue(value, 2, true); }
void ByteStream::writeU24BE(std::uint32_t value) { writeValue(value, 3, true); }
void ByteStream::writeU32LE(std::uint32_t value) { writeValue(value, 4, false); }
void ByteStream::writeU32BE(std::uint32_t value) { writeValue(value, 4, true); }

std::uint32_t ByteStream::readValue(std::uint32_t bytes, bool bigEndian) {
    unsigned char raw[4] = {};
    if (bufferSize_ < bytes) {
        flush();  // the stream must see, and then not lose, what the window holds
        readAt(raw, position_, bytes);
    } else {
        if (outsideWindow(bytes)) refill();
        std::memcpy(raw, buffer_ + (position_ - bufferStart_), bytes);
    }
    position_ += bytes;
    return fromBytes(raw, bytes, bigEndian);
}

void ByteStream::writeValue(std::uint32_t value, std::uint32_t bytes, bool bigEndian) {
    unsigned char raw[4];
    toBytes(raw, value, bytes, bigEndian);
    if (bufferSize_ < bytes) {
        flush();
        writeAt(raw, position_, bytes);
    } else {
        // The refill reads what is stored in the window first, so a write
        // never destroys its neighbours.
        if (outsideWindow(bytes)) refill();
        std::memcpy(buffer_ + (position_ - bufferStart_), raw, bytes);
        dirty_ = true;
    }
    position_ += bytes;
    length_ = std::max(length_, position_);
}

// Block transfers go through the window in pieces: brings the position into
// the window and gives how many of the wanted bytes lie there from it on.
std::uint32_t ByteStream::windowPiece(std::uint32_t wanted) {
    if (outsideWindow(1)) refill();
    return std::min(bufferSize_ - (position_ - bufferStart_), wanted);
}

std::uint32_t ByteStream::readBlock(void* destination, std::uint32_t count) {
    if (bufferSize_ == 0) {
        // The position moves by the whole count; the result says what arrived.
        position_ += count;
        return readAt(destination, position_ - count, count);
    }
    auto* out = static_cast<unsigned char*>(destination);
    std::uint32_t wanted = count;
    while (wanted > 0) {
        std::uint32_t piece = windowPiece(wanted);
        std::memcpy(out, buffer_ + (position_ - bufferStart_), piece);
        out += piece;
        position_ += piece;
        wanted -= piece;
    }
    return count;
}

std::uint32_t ByteStream::writeBlock(const void* source, std::uint32_t count) {
    if (count > bufferSize_) {
        // Too big for the window: written straight through, after the buffer.
        flush();
        position_ += count;
        length_ = std::max(length_, position_);
        return writeAt(source, position_ - count, count);
    }
    const auto* in = static_cast<const unsigned char*>(source);
    std::uint32_t wanted = count;
    while (wanted > 0) {
        std::uint32_t piece = windowPiece(wanted);
        dirty_ = true;
        std::memcpy(buffer_ + (position_ - bufferStart_), in, piece);
        in += piece;
        position_ += piece;
        wanted -= piece;
        length_ = std::max(length_, position_);
    }
    return count;
}

char* ByteStream::readLine(char* destination, std::uint32_t capacity) {
    if (capacity == 0) return nullptr;
    char* out = destination;
    std::uint32_t n = capacity;
    for (;;) {
        --n;
        if (n == 0 || atEnd()) break;
        char c = static_cast<char>(readU8());
        *out = c;
        if (c == '\n') break;
        if (c != '\r') ++out;  // a CR is overwritten by the next byte
    }
    *out = '\0';
    return destination;
}

void ByteStream::writeLine(const char* text) {
    writeBlock(text, static_cast<std::uint32_t>(std::strlen(text)));
    writeBlock("\n", 1);
}

std::unique_ptr<ByteStream> openStream(std::string logicalName, std::uint32_t bufferSize, OpenMode mode) {
    if (logicalName.find('+') != std::string::npos) return nullptr;
    return std::make_unique<FileStream>(std::move(logicalName), bufferSize, mode);
}

}  // namespace vx
