#include "base/byte_reader.h"

#include <gtest/gtest.h>

#include <array>

namespace vx {
namespace {

TEST(ByteReader, ReadsBigEndianNumbersInOrder) {
    const std::array<unsigned char, 10> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xFE};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.u8(), 0x01u);
    EXPECT_EQ(reader.u16(), 0x0203u);
    EXPECT_EQ(reader.u24(), 0x040506u);
    EXPECT_EQ(reader.u32(), 0x070809FEu);
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(bigEndianAt(bytes, 6, 4), 0x070809FEu);
    EXPECT_EQ(bigEndianAt(bytes, 0, 0), 0u);
}

// A read that does not fit gives 0, consumes nothing of value and sticks:
// later reads that would fit give 0 too, so one check after a group of
// reads is enough.
TEST(ByteReader, AReadPastTheEndGivesZeroAndSticks) {
    const std::array<unsigned char, 3> bytes = {0xAA, 0xBB, 0xCC};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.u16(), 0xAABBu);
    EXPECT_EQ(reader.u16(), 0u);
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(reader.u8(), 0u);
    EXPECT_TRUE(reader.bytes(0).empty());
    EXPECT_TRUE(reader.failed());

    EXPECT_EQ(bigEndianAt(bytes, 1, 4), 0u);
    EXPECT_EQ(bigEndianAt(bytes, 7, 1), 0u);
    ByteReader outside(bytes, 4);
    EXPECT_TRUE(outside.failed());
}

TEST(ByteReader, ByteCodedLengthsAndRuns) {
    struct Case {
        std::array<unsigned char, 4> bytes;
        std::size_t size;
        std::uint32_t length;
        bool failed;
    } cases[] = {
        {{7}, 1, 7, false},
        {{254}, 1, 254, false},
        {{255, 0x01, 0x00}, 3, 256, false},
        {{255, 0x00, 0xFF}, 3, 255, false},
        {{255, 0x01}, 2, 0, true},  // the escape without its two bytes
        {{}, 0, 0, true},
    };
    for (const Case& c : cases) {
        ByteReader reader(std::span<const unsigned char>(c.bytes.data(), c.size));
        EXPECT_EQ(reader.byteCodedLength(), c.length) << int(c.bytes[0]);
        EXPECT_EQ(reader.failed(), c.failed) << int(c.bytes[0]);
    }

    const std::array<unsigned char, 5> run = {'A', 'B', 'C', 'D', 'E'};
    ByteReader reader(run);
    reader.skip(1);
    std::span<const unsigned char> middle = reader.bytes(3);
    ASSERT_EQ(middle.size(), 3u);
    EXPECT_EQ(middle[0], 'B');
    EXPECT_EQ(reader.offset(), 4u);
    EXPECT_TRUE(reader.bytes(2).empty());
    EXPECT_TRUE(reader.failed());
}

}  // namespace
}  // namespace vx
