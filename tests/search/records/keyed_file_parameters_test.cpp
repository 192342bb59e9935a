// The keyed file's layout numbers filed in an information file and taken
// back: every item, at the limits of its 32 bits, and the key coding.
#include "search/records/keyed_file_parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vx {
namespace {

bool same(const KeyedFileParameters& a, const KeyedFileParameters& b) {
    return a.directoryOffset == b.directoryOffset && a.blocksPerChunk == b.blocksPerChunk && a.unused == b.unused &&
           a.directoryEntries == b.directoryEntries && a.directoryEntrySize == b.directoryEntrySize &&
           a.recordCount == b.recordCount && a.blockCount == b.blockCount && a.blockSize == b.blockSize &&
           a.nibbleCoding == b.nibbleCoding;
}

TEST(KeyedFileParameters, FiledNumbersComeBack) {
    const std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    KeyedFileParameters ordinary{123456, 8, 0, 3, 1024, 40000, 70, 8192, true};
    KeyedFileParameters limits{largest, 1, largest, 0, 32, largest, 1, 64, false};
    // Numbers past the signed range keep their 32 bits (a file of over 2 GiB).
    KeyedFileParameters wide{static_cast<std::int32_t>(0xF0000000u), 4096, -1,      1,   65536,
                             static_cast<std::int32_t>(0xFFFFFFFEu), 2,    1048576, true};
    const KeyedFileParameters cases[] = {ordinary, limits, wide, KeyedFileParameters{}};
    for (const KeyedFileParameters& written : cases) {
        InfoFile info;
        written.toInfo(info, 9);
        EXPECT_EQ(info.count(), 9u);
        EXPECT_TRUE(same(KeyedFileParameters::fromInfo(info, 9), written)) << written.directoryOffset;
        // Another file's number holds nothing: every item keeps its default.
        EXPECT_TRUE(same(KeyedFileParameters::fromInfo(info, 8), KeyedFileParameters{}));
    }
}

TEST(KeyedFileParameters, EachItemHasItsPlace) {
    KeyedFileParameters p{10, 11, 12, 13, 14, 15, 16, 17, true};
    InfoFile info;
    p.toInfo(info, 2);
    for (std::uint16_t item = 0; item < 8; ++item) EXPECT_EQ(info.getNumber(2, item, 0), 10u + item) << item;
    EXPECT_EQ(info.getNumber(2, 8, 0), 1u);
    p.nibbleCoding = false;
    p.toInfo(info, 2);
    EXPECT_EQ(info.getNumber(2, 8, 9), 0u);
}

}  // namespace
}  // namespace vx
