// What ByteWriter puts, ByteReader takes back: numbers of every width at
// their limits, and lengths on both sides of the byte coding's escape.
#include "base/byte_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/byte_reader.h"

namespace vx {
namespace {

// Values go into a byte buffer one after another and are read back in the same order and with the
// same widths, since the bytes carry no marks of their own. appendingTo grows a vector as it
// writes, while a ByteWriter on a bare pointer fills storage that the caller has sized beforehand.
// The wide-number case has no reading half and compares the bytes directly.
TEST(ByteWriter, NumbersReadBackAtEveryWidth) {
    struct Case {
        std::size_t width;
        std::uint32_t value;
    } cases[] = {
        {1, 0},        {1, 0x7F},     {1, 0xFF}, {2, 0},           {2, 0x0102},      {2, 0xFFFF},
        {3, 0x010203}, {3, 0xFFFFFF}, {4, 0},    {4, 0x80000000u}, {4, 0xFFFFFFFFu}, {4, 0x01020304},
    };
    std::vector<unsigned char> bytes;
    auto writer = appendingTo(bytes);
    std::size_t expectedSize = 0;
    for (const Case& c : cases) {
        writer.number(c.value, c.width);
        expectedSize += c.width;
    }
    // ASSERT, because the fixed indexes below need the bytes to be there.
    ASSERT_EQ(bytes.size(), expectedSize);
    EXPECT_EQ(bytes[1], 0x7F);  // most significant byte first: {2, 0x0102} starts at 3
    EXPECT_EQ(bytes[4], 0x00);
    // The three one-byte cases take indexes 0 to 2 and {2, 0} takes 3 and 4, so index 5 is the
    // high byte of 0x0102.
    EXPECT_EQ(bytes[5], 0x01);

    ByteReader reader(bytes);
    for (const Case& c : cases) EXPECT_EQ(reader.number(c.width), c.value) << c.width << " bytes";
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteWriter, WidthsHaveTheirOwnCalls) {
    // 1 + 2 + 3 + 4 bytes fill the array exactly. The writer gets only a pointer and no size, so
    // the array must be large enough for all four calls.
    std::array<unsigned char, 10> bytes{};
    ByteWriter writer(bytes.data());
    writer.u8(0xAB);
    writer.u16(0xCDEF);
    writer.u24(0x123456);
    writer.u32(0x789ABCDE);
    EXPECT_EQ(writer.position(), bytes.data() + bytes.size());
    ByteReader reader(bytes);
    EXPECT_EQ(reader.u8(), 0xABu);
    EXPECT_EQ(reader.u16(), 0xCDEFu);
    EXPECT_EQ(reader.u24(), 0x123456u);
    EXPECT_EQ(reader.u32(), 0x789ABCDEu);
}

// Keys wider than four bytes: the low count bytes of a 64-bit number.
TEST(ByteWriter, WideNumbersKeepTheirLowBytes) {
    std::vector<unsigned char> bytes;
    appendingTo(bytes).number(0x0102030405ull, 5);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 3, 4, 5}));
    bytes.clear();
    // The bytes above the width are dropped without any sign: 0xFF0102 in two bytes leaves 1 and
    // 2.
    appendingTo(bytes).number(0xFF0102ull, 2);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2}));
}

TEST(ByteWriter, ByteCodedLengthsReadBackBothWays) {
    const std::uint32_t lengths[] = {0, 1, 15, 254, 255, 256, 0x1234, kLongestByteCodedLength};
    std::vector<unsigned char> bytes;
    auto writer = appendingTo(bytes);
    std::size_t expectedSize = 0;
    for (std::uint32_t length : lengths) {
        writer.byteCodedLength(length);
        expectedSize += byteCodedLengthSize(length);
        // 254 is the last length that fits in one byte; from 255 on the coding takes three.
        EXPECT_EQ(byteCodedLengthSize(length), length < 255 ? 1u : 3u) << length;
    }
    ASSERT_EQ(bytes.size(), expectedSize);

    ByteReader reader(bytes);
    const unsigned char* at = bytes.data();
    for (std::uint32_t length : lengths) {
        EXPECT_EQ(reader.byteCodedLength(), length);
        std::uint32_t taken = 0;
        // Decodes the same bytes a second time through a bare pointer, which each call moves past
        // the length it took. A failed call ends the test, as later lengths could not be found.
        ASSERT_TRUE(takeByteCodedLength(at, bytes.data() + bytes.size(), taken)) << length;
        EXPECT_EQ(taken, length);
    }
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(at, bytes.data() + bytes.size());
}

TEST(ByteWriter, RunsFollowTheNumbers) {
    const std::array<unsigned char, 3> run = {'A', 'B', 'C'};
    std::vector<unsigned char> bytes;
    auto writer = appendingTo(bytes);
    writer.byteCodedLength(static_cast<std::uint32_t>(run.size()));
    writer.bytes(run);
    // An empty run adds nothing, which the check on remaining() below confirms.
    writer.bytes({});
    ByteReader reader(bytes);
    // The length is read first, as the argument, and then says how many bytes to take.
    std::span<const unsigned char> back = reader.bytes(reader.byteCodedLength());
    ASSERT_EQ(back.size(), run.size());
    EXPECT_TRUE(std::equal(back.begin(), back.end(), run.begin()));
    EXPECT_EQ(reader.remaining(), 0u);
}

}  // namespace
}  // namespace vx
