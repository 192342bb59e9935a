#include "base/byte_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory_stream.h"

namespace vx {
namespace {

// A stream over a vector that records every transfer the base asks for.
class RecordingStream : public ByteStream {
public:
    struct Transfer {
        bool write;
        std::uint32_t at, count;
        bool operator==(const Transfer&) const = default;
    };

    RecordingStream(std::string contents, std::uint32_t bufferSize)
        : ByteStream(bufferSize), bytes(contents.begin(), contents.end()) {
        setLength(static_cast<std::uint32_t>(bytes.size()));
    }

    std::uint32_t readAt(void* destination, std::uint32_t at, std::uint32_t count) override {
        transfers.push_back({false, at, count});
        if (at >= bytes.size()) return 0;
        std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(bytes.size()) - at);
        std::memcpy(destination, bytes.data() + at, n);
        return n;
    }
    std::uint32_t writeAt(const void* source, std::uint32_t at, std::uint32_t count) override {
        transfers.push_back({true, at, count});
        if (bytes.size() < at + count) bytes.resize(at + count);
        std::memcpy(bytes.data() + at, source, count);
        return count;
    }

    std::string contents() const { return std::string(bytes.begin(), bytes.end()); }

    std::vector<unsigned char> bytes;
    std::vector<Transfer> transfers;
};

using T = RecordingStream::Transfer;

MemoryStream streamOf(const std::string& text) {
    return MemoryStream(
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

TEST(ByteStream, TypedValuesInBothByteOrders) {
    RecordingStream s(std::string(16, '\0'), 16);
    s.writeU16BE(0x1234);
    s.writeU32BE(1);
    s.writeU24BE(0x010203);
    s.writeU16LE(0x1234);
    s.writeU32LE(0xA1B2C3D4);
    s.writeU8(0x1FF);  // only the low byte is kept
    EXPECT_EQ(s.position(), 16u);
    s.flush();
    const std::vector<unsigned char> expected = {0x12, 0x34, 0,    0,    0,    1,    1,    2,
                                                 3,    0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0xFF};
    EXPECT_EQ(s.bytes, expected);
    s.setPosition(0);
    EXPECT_EQ(s.readU16BE(), 0x1234u);
    EXPECT_EQ(s.readU32BE(), 1u);
    EXPECT_EQ(s.readU24BE(), 66051u);
    EXPECT_EQ(s.readU16LE(), 0x1234u);
    EXPECT_EQ(s.readU32LE(), 0xA1B2C3D4u);
    EXPECT_EQ(s.readU8(), 0xFFu);
}

TEST(ByteStream, WindowRefillsOnlyWhenAValueWouldLeaveIt) {
    RecordingStream s(std::string(64, 'x'), 8);
    s.readU8();  // the first access always refills
    EXPECT_EQ(s.transfers, (std::vector<T>{{false, 0, 8}}));
    s.setPosition(4);
    s.readU32BE();  // bytes 4..7 are still in the window
    EXPECT_EQ(s.transfers.size(), 1u);
    s.setPosition(6);
    s.readU32BE();  // would straddle the window's end: refill at 6
    EXPECT_EQ(s.transfers.back(), (T{false, 6, 8}));
    s.setPosition(7);
    s.readU8();  // back inside the current window: no transfer
    EXPECT_EQ(s.transfers.size(), 2u);
    s.setPosition(5);
    s.readU8();  // before the window
    EXPECT_EQ(s.transfers.back(), (T{false, 5, 8}));
}

TEST(ByteStream, WritesKeepTheirNeighboursAndFlushOnlyWhatTheStreamHolds) {
    RecordingStream s("abcdefghij", 8);
    s.setPosition(2);
    s.writeU8('X');  // the refill reads the window first
    EXPECT_EQ(s.transfers, (std::vector<T>{{false, 2, 8}}));
    s.flush();
    EXPECT_EQ(s.transfers.back(), (T{true, 2, 8}));
    EXPECT_EQ(s.contents(), "abXdefghij");

    RecordingStream tail("abcdef", 8);
    tail.setPosition(4);
    tail.writeU16BE(0x4142);
    tail.writeU8('C');  // raises the length to 7
    EXPECT_EQ(tail.length(), 7u);
    tail.flush();  // min(length - start, size) = 3 bytes at 4
    EXPECT_EQ(tail.transfers.back(), (T{true, 4, 3}));
    EXPECT_EQ(tail.contents(), "abcdABC");
}

TEST(ByteStream, ValueWiderThanTheBufferSeesAndKeepsBufferedWrites) {
    // A 4-byte value cannot pass through a 2-byte window and goes straight
    // to the stream; what the window holds must reach the stream first.
    RecordingStream reader("abcd", 2);
    reader.writeU8('X');
    reader.setPosition(0);
    EXPECT_EQ(reader.readU32BE(), 0x58626364u);  // "Xbcd"

    RecordingStream writer("abcd", 2);
    writer.writeU8('X');
    writer.setPosition(0);
    writer.writeU32BE(0x31323334);
    writer.flush();
    EXPECT_EQ(writer.contents(), "1234");  // not overwritten by the stale window
    writer.setPosition(0);
    EXPECT_EQ(writer.readU8(), static_cast<std::uint32_t>('1'));
}

TEST(ByteStream, BlockLargerThanTheBufferBypassesIt) {
    RecordingStream s(std::string(32, '.'), 4);
    s.writeU8('a');  // dirty buffer at 0
    std::string block(5, 'b');
    EXPECT_EQ(s.writeBlock(block.data(), 5), 5u);
    EXPECT_EQ(s.transfers, (std::vector<T>{{false, 0, 4}, {true, 0, 4}, {true, 1, 5}}));
    EXPECT_EQ(s.contents().substr(0, 7), "abbbbb.");
    EXPECT_EQ(s.position(), 6u);
}

TEST(ByteStream, BufferedBlocksPassThroughTheWindowInPieces) {
    RecordingStream s("0123456789", 4);
    char out[10] = {};
    s.setPosition(1);
    EXPECT_EQ(s.readBlock(out, 7), 7u);
    EXPECT_EQ(std::string(out, 7), "1234567");
    EXPECT_EQ(s.transfers, (std::vector<T>{{false, 1, 4}, {false, 5, 4}}));
    EXPECT_EQ(s.readBlock(out, 0), 0u);

    RecordingStream w(std::string(10, '.'), 4);
    w.setPosition(2);
    EXPECT_EQ(w.writeBlock("WXYZ", 4), 4u);  // not larger than the buffer: buffered
    w.flush();
    EXPECT_EQ(w.contents(), "..WXYZ....");
    EXPECT_EQ(w.length(), 10u);
}

TEST(ByteStream, UnbufferedBlockMovesByTheFullCount) {
    RecordingStream s(std::string(100, 'z'), 0);
    std::vector<unsigned char> out(100);
    s.setPosition(80);
    EXPECT_EQ(s.readBlock(out.data(), 100), 20u);
    EXPECT_EQ(s.position(), 180u);
    EXPECT_TRUE(s.atEnd());

    s.setPosition(100);
    EXPECT_EQ(s.writeBlock("tail", 4), 4u);
    EXPECT_EQ(s.length(), 104u);
    EXPECT_EQ(s.transfers.back(), (T{true, 100, 4}));
    // Typed values need no buffer either: they go straight through.
    s.setPosition(0);
    EXPECT_EQ(s.readU16BE(), 0x7A7Au);
}

TEST(ByteStream, ReadLine) {
    struct Case {
        std::string data;
        std::uint32_t capacity;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\r\ncd", 100, {"ab", "cd"}},
        {"a\rb\n", 100, {"ab"}},
        {"one\ntwo\n\nthree\n", 100, {"one", "two", "", "three"}},
        {std::string(300, 'q') + "\n", 256, {std::string(255, 'q'), std::string(45, 'q')}},
        {"abcdef", 4, {"abc", "def"}},
    };
    for (const Case& c : cases) {
        MemoryStream s = streamOf(c.data);
        std::vector<std::string> lines;
        std::vector<char> buffer(c.capacity);
        while (!s.atEnd()) lines.emplace_back(s.readLine(buffer.data(), c.capacity));
        EXPECT_EQ(lines, c.lines) << c.data.substr(0, 20);
    }
}

TEST(ByteStream, ReadLineAtTheLimits) {
    MemoryStream s = streamOf("xy");
    char buffer[4] = {'k', 'k', 'k', 'k'};
    EXPECT_EQ(s.readLine(buffer, 0), nullptr);
    EXPECT_EQ(buffer[0], 'k');
    EXPECT_STREQ(s.readLine(buffer, 1), "");
    EXPECT_EQ(s.position(), 0u);  // capacity 1 consumes nothing
    EXPECT_STREQ(s.readLine(buffer, 4), "xy");
    EXPECT_TRUE(s.atEnd());
    EXPECT_STREQ(s.readLine(buffer, 4), "");  // at the end: empty, not null
}

TEST(MemoryStream, KeepsNoWrites) {
    MemoryStream s = streamOf("abc");
    s.writeU8('Z');
    s.flush();
    s.setPosition(0);
    EXPECT_EQ(s.readU8(), static_cast<std::uint32_t>('a'));
    EXPECT_EQ(s.length(), 3u);
    char out[8];
    EXPECT_EQ(s.readAt(out, 3, 5), 0u);
    EXPECT_EQ(s.readAt(out, 1, 5), 2u);
}

}  // namespace
}  // namespace vx
