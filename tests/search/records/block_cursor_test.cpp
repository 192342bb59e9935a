#include "search/records/block_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/keyed_file_builder.h"

namespace vx {
namespace {

using test::Bytes;
using test::bytesOf;

// The first block of a file built from the records in one block.
Bytes blockOf(const std::vector<Bytes>& records, bool nibble, std::uint32_t blockSize = 512) {
    test::BuiltKeyedFile built = test::buildKeyedFile(records, {blockSize, 1, 1, 0, nibble, 0, 0xEE});
    return Bytes(built.bytes.begin(), built.bytes.begin() + blockSize);
}

std::vector<Bytes> decodeAll(BlockCursor& cursor) {
    std::vector<Bytes> out;
    while (cursor.next()) out.emplace_back(cursor.record().begin(), cursor.record().end());
    return out;
}

// Both codings, with lengths that need their escapes: 255 and more in byte
// coding, 16 and more (and a prefix of 0) in nibble coding.
TEST(BlockCursor, RebuildsEveryRecordOfABlockInBothCodings) {
    std::vector<Bytes> records = {bytesOf("A"),
                                  bytesOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                                  bytesOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ!"),
                                  bytesOf(std::string(300, 'B')),
                                  bytesOf(std::string(300, 'B') + "C"),
                                  bytesOf("C")};
    for (bool nibble : {false, true}) {
        std::vector<Bytes> used = records;
        if (nibble) used.erase(used.begin() + 3, used.begin() + 5);  // nibble lengths stop at 255
        Bytes block = blockOf(used, nibble);
        ASSERT_EQ(BlockCursor::recordCountOf(block), used.size());
        BlockCursor cursor(nibble, 512);
        cursor.start(block, 40, 40 + static_cast<std::int32_t>(used.size()));
        EXPECT_EQ(cursor.number(), 39);
        EXPECT_EQ(decodeAll(cursor), used) << "nibble " << nibble;
        EXPECT_EQ(cursor.number(), 40 + static_cast<std::int32_t>(used.size()) - 1);
        EXPECT_TRUE(cursor.active());  // the end of the block is not damage
    }
}

TEST(BlockCursor, StopsAtTheEndRecordTheCallerGives) {
    std::vector<Bytes> records = {bytesOf("AA"), bytesOf("AB"), bytesOf("AC")};
    Bytes block = blockOf(records, false);
    BlockCursor cursor(false, 512);
    cursor.start(block, 0, 2);
    EXPECT_EQ(decodeAll(cursor).size(), 2u);
}

// Lengths that would read past the block or build a record longer than
// the buffer stop the cursor; what came before is still delivered.
TEST(BlockCursor, DamagedLengthsStopTheCursor) {
    std::vector<Bytes> records = {bytesOf("AA"), bytesOf("AB"), bytesOf("AC")};
    struct Case {
        const char* what;
        std::size_t at;
        unsigned char value;
        std::size_t delivered;
    } cases[] = {
        {"a suffix past the block", 7, 200, 1},        // second record: prefix 1, suffix 200
        {"a prefix longer than the record", 6, 9, 1},  // second record keeps 9 of 2 bytes
        {"an escaped prefix on the first record", 2, 255, 0},
    };
    for (const Case& c : cases) {
        Bytes block = blockOf(records, false, 12);
        block[c.at] = c.value;
        BlockCursor cursor(false, 12);
        cursor.start(block, 0, 3);
        EXPECT_EQ(decodeAll(cursor).size(), c.delivered) << c.what;
        EXPECT_FALSE(cursor.active()) << c.what;
    }
}

}  // namespace
}  // namespace vx
