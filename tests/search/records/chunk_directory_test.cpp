#include "search/records/chunk_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "search/keyed_file_builder.h"
#include "search/records/keyed_record_file.h"

namespace vx {
namespace {

using test::Bytes;
using test::bytesOf;

// The directory of a built file, taken out of its bytes.
struct BuiltDirectory {
    test::BuiltKeyedFile file;
    ChunkDirectory directory;
    std::int32_t chunks = 0;
    bool read = false;
};

BuiltDirectory directoryOf(const std::vector<Bytes>& records, const test::KeyedFileShape& shape) {
    BuiltDirectory built;
    built.file = test::buildKeyedFile(records, shape);
    const KeyedRecordFile::Parameters& p = built.file.parameters;
    built.chunks = (p.blockCount + p.blocksPerChunk - 1) / p.blocksPerChunk;
    auto begin = built.file.bytes.begin() + p.directoryOffset;
    BudgetVector<unsigned char> bytes(begin, begin + std::ptrdiff_t(p.directoryEntries) * p.directoryEntrySize);
    built.read =
        built.directory.read(std::move(bytes), static_cast<std::uint32_t>(p.directoryEntrySize), p.directoryEntries,
                             built.chunks, p.recordCount, static_cast<std::uint32_t>(p.blockSize));
    return built;
}

// One record per block, two blocks per chunk, two chunks per entry: chunk
// c starts at record 2c, and entries start at chunks 0, 2, 4 ...
std::vector<Bytes> letters(int count) {
    std::vector<Bytes> records;
    for (int i = 0; i < count; ++i) records.push_back(bytesOf(std::string("K") + char('A' + i)));
    return records;
}

const test::KeyedFileShape kOnePerBlock{16, 2, 2, 1, false, 0, 0};

TEST(ChunkDirectory, ChoosesTheChunkForAKeyAcrossEntries) {
    BuiltDirectory built = directoryOf(letters(11), kOnePerBlock);  // records KA..KK
    ASSERT_TRUE(built.read);
    EXPECT_EQ(built.directory.chunkCount(), 6);
    struct Case {
        const char* key;
        std::int32_t chunk;
        std::int32_t firstRecord;
    } cases[] = {
        {"", 0, 0},   {"A", 0, 0},   {"KA", 0, 0},  {"KB", 0, 0},
        {"KC", 1, 2}, {"KCA", 1, 2}, {"KD", 1, 2},  {"KE", 2, 4},  // the first chunk of the second entry
        {"KI", 4, 8}, {"KJ", 4, 8},  {"KK", 5, 10}, {"Z", 5, 10},
    };
    for (const Case& c : cases) {
        ChunkDirectory::Chunk chunk = built.directory.chunkForKey(bytesOf(c.key));
        EXPECT_EQ(chunk.number, c.chunk) << c.key;
        EXPECT_EQ(chunk.firstRecord, c.firstRecord) << c.key;
    }
}

TEST(ChunkDirectory, ChoosesTheChunkForARecordNumber) {
    BuiltDirectory built = directoryOf(letters(11), kOnePerBlock);
    ASSERT_TRUE(built.read);
    for (std::int32_t n = 0; n < 11; ++n) {
        ChunkDirectory::Chunk chunk = built.directory.chunkForRecord(n);
        EXPECT_EQ(chunk.number, n / 2) << n;
        EXPECT_EQ(chunk.firstRecord, n / 2 * 2) << n;
    }
    EXPECT_EQ(built.directory.chunkForRecord(-1).number, -1);
    EXPECT_EQ(built.directory.chunkForRecord(500).number, 5);  // the caller checks the chunk's range
}

// Many chunks in one entry, keys with long shared prefixes: the walk
// inside the entry rebuilds every key against the one before.
TEST(ChunkDirectory, RebuildsFrontCodedKeysInsideAnEntry) {
    std::vector<Bytes> records;
    for (int i = 0; i < 40; ++i) records.push_back(bytesOf("SMITHSON" + std::to_string(1000 + i)));
    BuiltDirectory built = directoryOf(records, {16, 1, 1000, 1, false, 0, 0});
    ASSERT_TRUE(built.read);
    for (std::int32_t n = 0; n < 40; ++n) {
        EXPECT_EQ(built.directory.chunkForKey(records[std::size_t(n)]).number, n);
        Bytes between = records[std::size_t(n)];
        between.push_back('!');
        EXPECT_EQ(built.directory.chunkForKey(between).number, n);
    }
}

// Records K000, K001, ... one per block and chunk, three chunks per entry:
// a directory of many entries, which reading does not walk whole.
std::vector<Bytes> numbered(int count) {
    std::vector<Bytes> records;
    for (int i = 0; i < count; ++i) {
        std::string digits = std::to_string(1000 + i).substr(1);
        records.push_back(bytesOf("K" + digits));
    }
    return records;
}

const test::KeyedFileShape kManyEntries{16, 1, 3, 1, false, 0, 0};

TEST(ChunkDirectory, AnswersALargeDirectoryFromTheWalkOfOneEntry) {
    const std::vector<Bytes> records = numbered(100);
    BuiltDirectory built = directoryOf(records, kManyEntries);
    ASSERT_TRUE(built.read);
    ASSERT_GT(built.file.parameters.directoryEntries, 16);
    ASSERT_EQ(built.directory.chunkCount(), 100);
    std::vector<std::int32_t> expected;
    for (std::int32_t n = 0; n < 100; ++n) {
        expected.push_back(n);
        EXPECT_EQ(built.directory.chunkForRecord(n).number, n);
        EXPECT_EQ(built.directory.chunkForKey(records[std::size_t(n)]).number, n);
        EXPECT_EQ(built.directory.firstRecordOf(n), n);
    }
    EXPECT_EQ(built.directory.firstRecords(), expected);
    EXPECT_EQ(built.directory.firstRecordOf(100), -1);
}

// A descriptor past an entry's first that does not fit ends that entry's
// walks: the file opens, and every read of the records it would have led to
// fails, in whatever order they are read, while the others read as built.
TEST(ChunkDirectory, ADamagedDescriptorOfALargeDirectoryFailsOnlyItsOwnReads) {
    const std::vector<Bytes> records = numbered(100);
    test::BuiltKeyedFile built = test::buildKeyedFile(records, kManyEntries);
    const KeyedRecordFile::Parameters& p = built.parameters;
    ASSERT_GT(p.directoryEntries, 16);
    // Entry 10 holds chunks 30-32; its second descriptor follows the count
    // and the first descriptor (record, two lengths, the four key bytes).
    const std::size_t second = std::size_t(p.directoryOffset) + 10 * std::size_t(p.directoryEntrySize) + 2 + 10;
    for (std::size_t i = 0; i < 4; ++i) built.bytes[second + i] = 0xFF;
    for (bool backward : {false, true}) {
        KeyedRecordFile file;
        ASSERT_TRUE(file.open(std::make_unique<MemoryStream>(std::span(built.bytes)), p));
        for (std::int32_t k = 0; k < 100; ++k) {
            const std::int32_t n = backward ? 99 - k : k;
            const bool lost = n >= 30 && n <= 32;
            ASSERT_EQ(file.read(n), lost ? -1 : n) << n;
            if (!lost) {
                EXPECT_EQ(Bytes(file.record().begin(), file.record().end()), records[std::size_t(n)]) << n;
            }
        }
        EXPECT_EQ(file.find(records[50].data(), static_cast<std::uint32_t>(records[50].size())), 50);
    }
}

// Damage that reading refuses: descriptors that do not add up to the
// chunks, an entry with none, a first record outside the file, a suffix
// running past the entry.
TEST(ChunkDirectory, RefusesDirectoriesThatDoNotFit) {
    BuiltDirectory sound = directoryOf(letters(11), kOnePerBlock);
    const KeyedRecordFile::Parameters& p = sound.file.parameters;
    const std::size_t entrySize = static_cast<std::size_t>(p.directoryEntrySize);
    BudgetVector<unsigned char> pristine(sound.file.bytes.begin() + p.directoryOffset, sound.file.bytes.end());
    struct Case {
        const char* what;
        std::size_t at;
        unsigned char value;
        std::int32_t chunks;
    } cases[] = {
        {"more chunks than the descriptors", 0, 0, 7},
        {"fewer chunks than the descriptors", 0, 0, 5},
        {"an entry without descriptors", entrySize + 1, 0, 6},
        {"a first record outside the file", 2, 0x7F, 6},
        {"a suffix past the entry", 7, 250, 6},
    };
    for (const Case& c : cases) {
        BudgetVector<unsigned char> bytes = pristine;
        if (c.at != 0) bytes[c.at] = c.value;
        ChunkDirectory directory;
        EXPECT_FALSE(directory.read(std::move(bytes), static_cast<std::uint32_t>(entrySize), p.directoryEntries,
                                    c.chunks, p.recordCount, static_cast<std::uint32_t>(p.blockSize)))
            << c.what;
        EXPECT_EQ(directory.chunkCount(), 0) << c.what;
        EXPECT_EQ(directory.chunkForKey(bytesOf("KA")).number, -1) << c.what;
    }
}

}  // namespace
}  // namespace vx
