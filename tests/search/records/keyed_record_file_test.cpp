#include "search/records/keyed_record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "search/keyed_file_builder.h"

namespace vx {
namespace {

using test::Bytes;
using test::bytesOf;
using test::KeyedFileShape;

std::unique_ptr<KeyedRecordFile> openBuilt(const test::BuiltKeyedFile& built) {
    auto file = std::make_unique<KeyedRecordFile>();
    file->open(std::make_unique<MemoryStream>(std::span<const unsigned char>(built.bytes)), built.parameters);
    return file;
}

Bytes recordBytes(const KeyedRecordFile& file) {
    std::span<const unsigned char> r = file.record();
    return Bytes(r.begin(), r.end());
}

// Names with long shared prefixes and many neighbours: "AAB000", "AAB001"...
std::vector<Bytes> sampleRecords(std::size_t count) {
    std::vector<Bytes> records;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text = std::string(1, static_cast<char>('B' + i / 100)) + "SMITH" + std::to_string(1000 + i % 100);
        if (i % 7 == 0) text += " JR";
        records.push_back(bytesOf(text));
    }
    std::sort(records.begin(), records.end());
    return records;
}

struct ShapeCase {
    const char* name;
    KeyedFileShape shape;
};

class KeyedRecordFileShapes : public testing::TestWithParam<ShapeCase> {};

// Every shape: one chunk or many, one directory entry or many, byte and
// nibble coding, blocks holding one record or several.
INSTANTIATE_TEST_SUITE_P(Shapes, KeyedRecordFileShapes,
                         testing::Values(ShapeCase{"SmallBlocksManyEntries", {32, 2, 3, 0, false, 0, 0xA5}},
                                         ShapeCase{"NibbleCoding", {48, 3, 2, 0, true, 7, 0x5A}},
                                         ShapeCase{"OneRecordPerBlock", {40, 1, 1, 1, false, 0, 0}},
                                         ShapeCase{"OneChunk", {4096, 8, 4, 0, true, 0, 0xFF}},
                                         ShapeCase{"OneEntryManyChunks", {64, 2, 1000, 3, false, 0, 0x11}}),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_P(KeyedRecordFileShapes, ReadsEveryRecordForwardAndBackward) {
    std::vector<Bytes> records = sampleRecords(300);
    auto file = openBuilt(test::buildKeyedFile(records, GetParam().shape));
    ASSERT_EQ(file->count(), 300);
    for (int n = 0; n < 300; ++n) {
        ASSERT_EQ(file->read(n), n);
        ASSERT_EQ(recordBytes(*file), records[n]) << n;
    }
    for (int n = 299; n >= 0; --n) {
        ASSERT_EQ(file->read(n), n);
        ASSERT_EQ(recordBytes(*file), records[n]) << n;
    }
}

// The stored block of every record, for a caller that rebuilds its records
// itself: the cursor rebuilds from its bytes the records it numbers, the
// one asked for among them; reads before and after are not disturbed.
TEST_P(KeyedRecordFileShapes, GivesTheStoredBlockOfEveryRecord) {
    std::vector<Bytes> records = sampleRecords(300);
    const test::BuiltKeyedFile built = test::buildKeyedFile(records, GetParam().shape);
    auto file = openBuilt(built);
    for (int n : {299, 0, 150}) {
        for (int m = n; m < 300 && m < n + 150; ++m) {
            const std::optional<KeyedRecordFile::StoredBlock> block = file->storedBlock(m);
            ASSERT_TRUE(block) << m;
            ASSERT_LE(block->firstRecord, m);
            ASSERT_LT(m, block->endRecord);
            BlockCursor cursor(built.parameters.nibbleCoding, static_cast<std::uint32_t>(built.parameters.blockSize));
            cursor.start(block->bytes, block->firstRecord, block->endRecord);
            for (int r = block->firstRecord; r < block->endRecord; ++r) {
                ASSERT_TRUE(cursor.next()) << r;
                ASSERT_EQ(Bytes(cursor.record().begin(), cursor.record().end()), records[std::size_t(r)]) << r;
            }
            ASSERT_EQ(file->read(m), m);
            ASSERT_EQ(recordBytes(*file), records[std::size_t(m)]) << m;
        }
    }
    EXPECT_FALSE(file->storedBlock(-1));
    EXPECT_FALSE(file->storedBlock(300));
}

TEST_P(KeyedRecordFileShapes, FindsEveryRecordAndTheGapsBetween) {
    std::vector<Bytes> records = sampleRecords(300);
    auto file = openBuilt(test::buildKeyedFile(records, GetParam().shape));
    // Equal keys include the first record of every block, chunk and entry.
    for (int n = 0; n < 300; ++n) {
        ASSERT_EQ(file->find(records[n].data(), static_cast<std::uint32_t>(records[n].size())), n);
        ASSERT_EQ(recordBytes(*file), records[n]);
    }
    // A key just above a record (the record with a 0x01 byte appended sorts
    // after it and before any longer neighbour with a printable byte).
    for (int n = 0; n < 300; ++n) {
        Bytes above = records[n];
        above.push_back(0x01);
        int expected = n + 1 < 300 ? n + 1 : -1;
        ASSERT_EQ(file->find(above.data(), static_cast<std::uint32_t>(above.size())), expected) << n;
    }
}

TEST_P(KeyedRecordFileShapes, FindAtTheEdges) {
    std::vector<Bytes> records = sampleRecords(300);
    auto file = openBuilt(test::buildKeyedFile(records, GetParam().shape));
    struct Case {
        std::string key;
        int expected;
    } cases[] = {
        {"", 0},          // below all
        {"A", 0},         // below all
        {"BSMITH10", 0},  // leading part of several: the first of them
        {"CSMITH1050", 150},
        {"CSMITH1050 JR", 151},
        {"D", 200},
        {"DSMITH1099", 299},  // the last record
        {"DSMITH1099!", -1},  // above all
        {"Z", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file->find(c.key.data(), static_cast<std::uint32_t>(c.key.size())), c.expected) << c.key;
        if (c.expected >= 0) {
            EXPECT_EQ(recordBytes(*file), records[c.expected]) << c.key;
        } else {
            EXPECT_TRUE(file->record().empty());
        }
    }
}

TEST(KeyedRecordFile, SampleRecordsAreWhatTheEdgeCasesExpect) {
    std::vector<Bytes> records = sampleRecords(300);
    EXPECT_EQ(records[150], bytesOf("CSMITH1050"));
    EXPECT_EQ(records[151], bytesOf("CSMITH1051"));
    EXPECT_EQ(records[299], bytesOf("DSMITH1099"));
}

TEST(KeyedRecordFile, ReadNThenNMinusOneThenNAgain) {
    std::vector<Bytes> records = sampleRecords(120);
    auto file = openBuilt(test::buildKeyedFile(records, KeyedFileShape{}));
    for (int n : {1, 17, 60, 119}) {
        ASSERT_EQ(file->read(n), n);
        Bytes first = recordBytes(*file);
        ASSERT_EQ(file->read(n - 1), n - 1);
        EXPECT_EQ(recordBytes(*file), records[n - 1]);
        ASSERT_EQ(file->read(n), n);
        EXPECT_EQ(recordBytes(*file), first);
        EXPECT_EQ(first, records[n]);
    }
}

TEST(KeyedRecordFile, ReadOutsideTheRecords) {
    std::vector<Bytes> records = sampleRecords(50);
    auto file = openBuilt(test::buildKeyedFile(records, KeyedFileShape{}));
    EXPECT_EQ(file->read(49), 49);
    EXPECT_EQ(recordBytes(*file), records[49]);
    EXPECT_EQ(file->read(50), -1);
    EXPECT_TRUE(file->record().empty());
    EXPECT_EQ(file->read(-1), -1);
    EXPECT_EQ(file->read(0x7FFFFFFF), -1);
}

// Lengths of 255 and more take the escape in byte coding; lengths of 16 and
// more the 0 nibble and a byte of their own in nibble coding.
TEST(KeyedRecordFile, LongLengthsUseTheirEscapes) {
    struct Case {
        bool nibble;
        std::size_t shared;  // prefix length between neighbours
        std::size_t length;
    } cases[] = {{false, 254, 260}, {false, 255, 300}, {false, 300, 700},
                 {true, 15, 30},    {true, 16, 40},    {true, 200, 255}};
    for (const Case& c : cases) {
        std::vector<Bytes> records;
        for (int i = 0; i < 6; ++i) {
            Bytes r(c.shared, 'K');
            r.resize(c.length, static_cast<unsigned char>('a' + i));
            records.push_back(r);
        }
        KeyedFileShape shape;
        shape.blockSize = 2048;
        shape.nibble = c.nibble;
        auto file = openBuilt(test::buildKeyedFile(records, shape));
        for (int n = 0; n < 6; ++n) {
            ASSERT_EQ(file->read(n), n) << c.shared;
            EXPECT_EQ(recordBytes(*file), records[n]) << c.shared;
            EXPECT_EQ(file->find(records[n].data(), static_cast<std::uint32_t>(records[n].size())), n);
        }
    }
}

TEST(KeyedRecordFile, ParametersComeFromTheInformationFile) {
    std::vector<Bytes> records = sampleRecords(40);
    KeyedFileShape shape;
    shape.nibble = true;
    test::BuiltKeyedFile built = test::buildKeyedFile(records, shape);
    const KeyedRecordFile::Parameters& p = built.parameters;
    InfoFile info;
    const std::uint16_t number = 9;
    info.setNumber(number, 0, static_cast<std::uint32_t>(p.directoryOffset));
    info.setNumber(number, 1, static_cast<std::uint32_t>(p.blocksPerChunk));
    info.setNumber(number, 3, static_cast<std::uint32_t>(p.directoryEntries));
    info.setNumber(number, 4, static_cast<std::uint32_t>(p.directoryEntrySize));
    info.setNumber(number, 5, static_cast<std::uint32_t>(p.recordCount));
    info.setNumber(number, 6, static_cast<std::uint32_t>(p.blockCount));
    info.setNumber(number, 7, static_cast<std::uint32_t>(p.blockSize));
    info.setNumber(number, 8, 0x100);  // only the low 8 bits count: byte coding

    KeyedRecordFile::Parameters read = KeyedRecordFile::Parameters::fromInfo(info, number);
    EXPECT_EQ(read.unused, -1);
    EXPECT_FALSE(read.nibbleCoding);
    info.setNumber(number, 8, 0x101);
    EXPECT_TRUE(KeyedRecordFile::Parameters::fromInfo(info, number).nibbleCoding);

    KeyedRecordFile file;
    ASSERT_TRUE(file.open(std::make_unique<MemoryStream>(std::span<const unsigned char>(built.bytes)), info, number));
    ASSERT_EQ(file.count(), 40);
    ASSERT_EQ(file.read(39), 39);
    EXPECT_EQ(recordBytes(file), records[39]);

    // Without item 8 the file is byte coded.
    InfoFile withoutCoding;
    for (std::uint16_t item = 0; item < 8; ++item) {
        withoutCoding.setNumber(number, item, info.getNumber(number, item, 0xFFFFFFFFu));
    }
    EXPECT_FALSE(KeyedRecordFile::Parameters::fromInfo(withoutCoding, number).nibbleCoding);
}

TEST(KeyedRecordFile, EmptyAndUnfitFilesAnswerNothing) {
    std::vector<Bytes> records = sampleRecords(60);
    test::BuiltKeyedFile built = test::buildKeyedFile(records, KeyedFileShape{});
    const std::int32_t size = static_cast<std::int32_t>(built.bytes.size());
    using P = KeyedRecordFile::Parameters;
    struct Case {
        const char* what;
        void (*change)(P&, std::int32_t size);
    } cases[] = {
        {"all defaults", [](P& p, std::int32_t) { p = P{}; }},
        {"no records", [](P& p, std::int32_t) { p.recordCount = 0; }},
        {"block size -1", [](P& p, std::int32_t) { p.blockSize = -1; }},
        {"block size 0", [](P& p, std::int32_t) { p.blockSize = 0; }},
        {"blocks per chunk 0", [](P& p, std::int32_t) { p.blocksPerChunk = 0; }},
        {"more blocks than the file", [](P& p, std::int32_t) { p.blockCount += 1000; }},
        {"count larger than the file", [](P& p, std::int32_t size) { p.recordCount = size + 1; }},
        {"directory past the end", [](P& p, std::int32_t size) { p.directoryOffset = size; }},
        {"directory offset -1", [](P& p, std::int32_t) { p.directoryOffset = -1; }},
        {"entry size too small", [](P& p, std::int32_t) { p.directoryEntrySize = 1; }},
        {"more entries than written", [](P& p, std::int32_t) { p.directoryEntries += 1; }},
        {"chunks not matching the directory", [](P& p, std::int32_t) { p.blocksPerChunk += 1; }},
    };
    for (const Case& c : cases) {
        P p = built.parameters;
        c.change(p, size);
        KeyedRecordFile file;
        file.open(std::make_unique<MemoryStream>(std::span<const unsigned char>(built.bytes)), p);
        EXPECT_EQ(file.count(), 0) << c.what;
        EXPECT_EQ(file.find("BSMITH", 6), -1) << c.what;
        EXPECT_EQ(file.read(0), -1) << c.what;
    }
    KeyedRecordFile noStream;
    EXPECT_FALSE(noStream.open(nullptr, built.parameters));
    EXPECT_EQ(noStream.find("", 0), -1);
}

// A stream that claims a length without holding the bytes: reads give zeros.
class ClaimedLengthStream : public ByteStream {
public:
    explicit ClaimedLengthStream(std::uint32_t length) : ByteStream(0) { setLength(length); }
    std::uint32_t readAt(void* destination, std::uint32_t, std::uint32_t count) override {
        std::memset(destination, 0, count);
        return count;
    }
    std::uint32_t writeAt(const void*, std::uint32_t, std::uint32_t) override { return 0; }
};

// Damaged parameters claiming a directory larger than the memory budget but
// still inside a large file: the file is refused before the directory is
// taken into memory, rather than ending the program as out of memory.
TEST(KeyedRecordFile, MoreEntriesThanChunksIsRefusedBeforeReading) {
    const std::uint32_t fileLength = 600u << 20;
    ASSERT_GT(fileLength, memoryStatistics().available);
    KeyedRecordFile::Parameters p;
    p.directoryOffset = 0;
    p.blocksPerChunk = 1;
    p.directoryEntrySize = 4;
    p.directoryEntries = static_cast<std::int32_t>(fileLength / 4);
    p.recordCount = 1;
    p.blockCount = 1;
    p.blockSize = 64;
    KeyedRecordFile file;
    EXPECT_FALSE(file.open(std::make_unique<ClaimedLengthStream>(fileLength), p));
    EXPECT_EQ(file.count(), 0);
    EXPECT_EQ(file.read(0), -1);
}

// Damaged blocks: a count larger than the records written, and lengths
// that run past the block. The reader stops at the damage.
TEST(KeyedRecordFile, DamagedBlocksEndTheirRecords) {
    std::vector<Bytes> records = sampleRecords(60);
    KeyedFileShape shape;
    shape.blocksPerChunk = 100;  // one chunk
    test::BuiltKeyedFile built = test::buildKeyedFile(records, shape);
    std::size_t blockSize = shape.blockSize;
    Bytes damaged = built.bytes;
    damaged[1] = static_cast<unsigned char>(damaged[1] + 40);  // block 0 claims 40 more records
    damaged[blockSize + 2] = 0;                                // block 1: first record's prefix ...
    damaged[blockSize + 3] = 250;                              // ... and a suffix past the block
    KeyedRecordFile file;
    ASSERT_TRUE(file.open(std::make_unique<MemoryStream>(std::span<const unsigned char>(damaged)), built.parameters));
    int decoded = 0;
    for (int n = 0; n < file.count(); ++n) decoded += file.read(n) == n ? 1 : 0;
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, file.count());
    for (const Bytes& r : records) file.find(r.data(), static_cast<std::uint32_t>(r.size()));
}

// A stream over bytes in memory that counts the reads that reach it: each
// stands for one system call of a file stream.
class CountingStream : public ByteStream {
public:
    explicit CountingStream(const Bytes& bytes) : ByteStream(0), bytes_(bytes) {
        setLength(static_cast<std::uint32_t>(bytes.size()));
    }
    std::uint32_t readAt(void* destination, std::uint32_t at, std::uint32_t count) override {
        ++reads;
        if (at >= bytes_.size()) return 0;
        count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(bytes_.size() - at));
        std::memcpy(destination, bytes_.data() + at, count);
        bytesRead += count;
        return count;
    }
    std::uint32_t writeAt(const void*, std::uint32_t, std::uint32_t) override { return 0; }
    int reads = 0;
    std::uint64_t bytesRead = 0;

private:
    Bytes bytes_;
};

// Reads by record number out of order, as the secondary indexes make them:
// a chunk is read whole once, later only the block that holds the record,
// and nothing while that block is cached.
TEST(KeyedRecordFile, RandomReadsFetchOnlyTheBlockAndNothingWhenCached) {
    std::vector<Bytes> records = sampleRecords(300);
    KeyedFileShape shape{4096, 4, 2, 10, false, 0, 0};  // 10 records a block, 4 blocks a chunk
    test::BuiltKeyedFile built = test::buildKeyedFile(records, shape);
    auto stream = std::make_unique<CountingStream>(built.bytes);
    CountingStream& counted = *stream;
    KeyedRecordFile file;
    ASSERT_TRUE(file.open(std::move(stream), built.parameters));
    const int afterOpen = counted.reads;

    ASSERT_EQ(file.read(25), 25);  // chunk 0 (records 0-39), read whole
    EXPECT_EQ(counted.reads, afterOpen + 1);
    for (int n : {3, 39, 0, 25, 17}) {
        ASSERT_EQ(file.read(n), n);
        EXPECT_EQ(recordBytes(file), records[std::size_t(n)]);
    }
    EXPECT_EQ(counted.reads, afterOpen + 1) << "the chunk's blocks are cached";
    ASSERT_EQ(file.read(290), 290);  // the last chunk, read whole
    ASSERT_EQ(file.read(5), 5);      // back in a cached block
    EXPECT_EQ(counted.reads, afterOpen + 2);
    ASSERT_EQ(file.find(records[33].data(), static_cast<std::uint32_t>(records[33].size())), 33);
    EXPECT_EQ(counted.reads, afterOpen + 2);
}

// A cache smaller than the file: 64 blocks of 4096 bytes are kept. Once a
// chunk's layout is known, a block that fell out of the cache is read
// alone.
TEST(KeyedRecordFile, AnEvictedBlockIsReadAloneAgain) {
    std::vector<Bytes> records = sampleRecords(300);
    KeyedFileShape shape{4096, 2, 2, 1, false, 0, 0};  // a block per record, 150 chunks
    test::BuiltKeyedFile built = test::buildKeyedFile(records, shape);
    auto stream = std::make_unique<CountingStream>(built.bytes);
    CountingStream& counted = *stream;
    KeyedRecordFile file;
    ASSERT_TRUE(file.open(std::move(stream), built.parameters));
    for (int n = 0; n < 300; ++n) ASSERT_EQ(file.read(n), n);
    const int afterScan = counted.reads;
    // Record 0 is still kept rebuilt (the scan stepped on with the cursor);
    // record 5's block was evicted long ago, but its chunk is known.
    ASSERT_EQ(file.read(0), 0);
    EXPECT_EQ(counted.reads, afterScan);
    ASSERT_EQ(file.read(5), 5);
    EXPECT_EQ(counted.reads, afterScan + 1);
    EXPECT_EQ(recordBytes(file), records[5]);
    for (int n = 299; n >= 0; --n) {
        ASSERT_EQ(file.read(n), n);
        ASSERT_EQ(recordBytes(file), records[std::size_t(n)]);
    }
}

// Records that share long prefixes rebuild to far more bytes than their
// block holds; past the limit of what is kept rebuilt, the cursor walks the
// block. Reads in both directions and finds still give every record.
TEST(KeyedRecordFile, BlocksTooLargeToKeepRebuiltAreWalked) {
    std::vector<Bytes> records;
    const std::string shared(3000, 'Q');
    for (int i = 0; i < 400; ++i) records.push_back(bytesOf(shared + std::to_string(10000 + i)));
    for (bool nibble : {false, true}) {
        SCOPED_TRACE(nibble ? "nibble" : "byte");
        std::vector<Bytes> used = records;
        if (nibble) {  // nibble lengths stop at 255
            for (Bytes& r : used) r.erase(r.begin(), r.begin() + 2800);
        }
        KeyedFileShape shape{4096, 4, 2, 0, nibble, 0, 0};
        auto file = openBuilt(test::buildKeyedFile(used, shape));
        ASSERT_EQ(file->count(), 400);
        for (int n = 0; n < 400; ++n) {
            ASSERT_EQ(file->read(n), n);
            ASSERT_EQ(recordBytes(*file), used[std::size_t(n)]) << n;
        }
        for (int n = 399; n >= 0; n -= 7) {
            ASSERT_EQ(file->read(n), n);
            ASSERT_EQ(recordBytes(*file), used[std::size_t(n)]) << n;
        }
        for (int n : {0, 1, 150, 398, 399}) {
            const Bytes& key = used[std::size_t(n)];
            EXPECT_EQ(file->find(key.data(), static_cast<std::uint32_t>(key.size())), n);
            EXPECT_EQ(recordBytes(*file), key);
            ASSERT_EQ(file->read(n + 1 < 400 ? n + 1 : 0), n + 1 < 400 ? n + 1 : 0);
        }
    }
}

TEST(KeyedRecordFile, RecordOrder) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {{"", "", 0}, {"", "A", -1}, {"AB", "A", 1}, {"AB", "AC", -1}, {"\xC1", "A", 1}, {"abc", "abc", 0}};
    for (const Case& c : cases) {
        Bytes a = bytesOf(c.a), b = bytesOf(c.b);
        int order = compareRecords(a, b);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " " << c.b;
    }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// An input kept by the keyed record file's fuzz target: the nine layout
// numbers, then the file's bytes.
struct FuzzInput {
    KeyedRecordFile::Parameters parameters;
    std::vector<unsigned char> file;
};

FuzzInput fuzzRegression(const char* name) {
    std::ifstream in(std::string(VX_SOURCE_DIR) + "/tests/fuzz/regressions/keyed_record_file/" + name,
                     std::ios::binary);
    std::vector<unsigned char> input((std::istreambuf_iterator<char>(in)), {});
    EXPECT_GT(input.size(), 36u) << name;
    input.resize(std::max<std::size_t>(input.size(), 36));
    auto number = [&](std::size_t item) {
        const unsigned char* p = input.data() + 4 * item;
        return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
    };
    FuzzInput result;
    result.parameters.directoryOffset = number(0);
    result.parameters.blocksPerChunk = number(1);
    result.parameters.directoryEntries = number(3);
    result.parameters.directoryEntrySize = number(4);
    result.parameters.recordCount = number(5);
    result.parameters.blockCount = number(6);
    result.parameters.blockSize = number(7);
    result.parameters.nibbleCoding = (number(8) & 0xFF) != 0;
    result.file.assign(input.begin() + 36, input.end());
    return result;
}

// A damaged file whose block counts claim records that the directory gives
// to the next chunk: every record reads the same whether it is reached by
// reading forward, backward or after a jump.
TEST(KeyedRecordFile, DamagedChunkCountsDoNotMakeARecordReadTwoWays) {
    const FuzzInput input = fuzzRegression("chunk-claims-records-of-the-next");
    KeyedRecordFile file;
    ASSERT_TRUE(file.open(std::make_unique<MemoryStream>(std::span(input.file)), input.parameters));
    auto recordAt = [&](std::int32_t n) {
        return file.read(n) == n ? std::vector<unsigned char>(file.record().begin(), file.record().end())
                                 : std::vector<unsigned char>{};
    };
    std::vector<std::vector<unsigned char>> forward;
    for (std::int32_t n = 0; n < file.count(); ++n) forward.push_back(recordAt(n));
    for (std::int32_t n = file.count(); n-- > 0;) EXPECT_EQ(recordAt(n), forward[n]) << n;
}

// A directory whose chunks' first record numbers do not rise would give one
// record to two chunks: the file is refused at open.
TEST(KeyedRecordFile, DirectoryWithRecordNumbersOutOfOrderIsRefused) {
    const FuzzInput input = fuzzRegression("chunk-record-numbers-out-of-order");
    KeyedRecordFile file;
    EXPECT_FALSE(file.open(std::make_unique<MemoryStream>(std::span(input.file)), input.parameters));
    EXPECT_EQ(file.count(), 0);
}

// Records "R0000000", "R0000002"... (every second number, so that the odd
// ones fall between), with a run of equal records in the middle when asked.
std::vector<Bytes> numberedRecords(std::size_t count, std::size_t equalRun = 0) {
    std::vector<Bytes> records;
    char text[16];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "R%07zu", 2 * i);
        records.push_back(bytesOf(text));
    }
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(count / 2), equalRun, bytesOf("R_SAME"));
    std::sort(records.begin(), records.end());
    return records;
}

std::uint64_t directoryBytes(const test::BuiltKeyedFile& built) {
    return std::uint64_t(built.parameters.directoryEntries) * std::uint64_t(built.parameters.directoryEntrySize);
}

// A directory too large to read at open is probed on disk by the first
// look-ups: finds and reads by number give what the whole directory gives,
// on a file opened for each look-up (probes only) and on one file that
// keeps searching (probes, then the directory read whole). Equal records
// that begin several chunks make the probes give way to the whole
// directory.
TEST(KeyedRecordFile, LargeDirectoriesAnswerAsWholeOnes) {
    struct Case {
        const char* what;
        std::size_t records;
        std::size_t equalRun;
        KeyedFileShape shape;
    } cases[] = {
        {"byte coding", 30000, 0, {64, 1, 4, 0, false, 0, 0xA5}},
        {"nibble coding, chunks of 3 blocks", 60000, 0, {48, 3, 2, 0, true, 5, 0x5A}},
        {"one chunk an entry", 16000, 0, {64, 1, 1, 0, false, 0, 0}},
        {"a run of equal records over several chunks", 30000, 90, {64, 1, 4, 0, false, 0, 0xA5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Bytes> records = numberedRecords(c.records, c.equalRun);
        const test::BuiltKeyedFile built = test::buildKeyedFile(records, c.shape);
        ASSERT_GT(directoryBytes(built), 16u * 1024);
        // The answers of a reader whose directory is read whole; a find lands
        // on a record equal to the first not below the key (in a run of
        // equal records longer than a chunk, not always the run's first).
        std::unique_ptr<KeyedRecordFile> whole = openBuilt(built);
        ASSERT_GT(whole->directory().chunkCount(), 0);
        auto expectFound = [&](KeyedRecordFile& file, const Bytes& key) {
            const std::int32_t expected = whole->find(key);
            const auto lower = std::lower_bound(records.begin(), records.end(), key);
            ASSERT_EQ(expected < 0, lower == records.end());
            EXPECT_EQ(file.find(key), expected);
            if (expected >= 0) {
                EXPECT_EQ(recordBytes(file), *lower);
            }
        };
        KeyedRecordFile keeps;
        ASSERT_TRUE(
            keeps.open(std::make_unique<MemoryStream>(std::span<const unsigned char>(built.bytes)), built.parameters));
        const std::int32_t count = static_cast<std::int32_t>(records.size());
        for (std::int32_t n = 0; n < count; n += 97) {
            const std::int32_t at = (n * 7919) % count;  // out of order
            std::unique_ptr<KeyedRecordFile> fresh = openBuilt(built);
            ASSERT_EQ(fresh->read(at), at);
            EXPECT_EQ(recordBytes(*fresh), records[std::size_t(at)]) << at;
            ASSERT_EQ(keeps.read(at), at);
            EXPECT_EQ(recordBytes(keeps), records[std::size_t(at)]) << at;

            Bytes between = records[std::size_t(at)];
            between.back() = static_cast<unsigned char>(between.back() + 1);
            for (const Bytes& key : {records[std::size_t(at)], between}) {
                SCOPED_TRACE(at);
                expectFound(*openBuilt(built), key);
                expectFound(keeps, key);
            }
        }
        for (const Bytes& edge : {bytesOf(""), bytesOf("A"), bytesOf("R_SAME"), bytesOf("Z")}) {
            expectFound(*openBuilt(built), edge);
        }
        const std::int32_t run = static_cast<std::int32_t>(
            std::lower_bound(records.begin(), records.end(), bytesOf("R_SAME")) - records.begin());
        for (std::int32_t n : {run, run + std::int32_t(c.equalRun / 2), run + std::int32_t(c.equalRun) - 1}) {
            if (c.equalRun == 0) break;
            std::unique_ptr<KeyedRecordFile> fresh = openBuilt(built);
            ASSERT_EQ(fresh->read(n), n);
            EXPECT_EQ(recordBytes(*fresh), records[std::size_t(n)]) << n;
        }
        EXPECT_EQ(openBuilt(built)->read(count), -1);
        EXPECT_EQ(keeps.directory().chunkCount(), (built.parameters.blockCount + c.shape.blocksPerChunk - 1) /
                                                      static_cast<std::int32_t>(c.shape.blocksPerChunk));
    }
}

// What a look-up reads does not grow with the file: at 16 times the
// records (and the directory) a find and a read by number read about the
// same few bytes, far fewer than the smaller file's directory.
TEST(KeyedRecordFile, ALookUpReadsAboutTheSameBytesWhateverTheFileSize) {
    const KeyedFileShape shape{64, 1, 1, 0, false, 0, 0};
    std::uint64_t lookUpBytes[2] = {};
    std::uint64_t directorySizes[2] = {};
    const std::size_t sizes[2] = {16000, 16 * 16000};
    for (int i = 0; i < 2; ++i) {
        const std::vector<Bytes> records = numberedRecords(sizes[i]);
        const test::BuiltKeyedFile built = test::buildKeyedFile(records, shape);
        directorySizes[i] = directoryBytes(built);
        auto stream = std::make_unique<CountingStream>(built.bytes);
        CountingStream& counted = *stream;
        KeyedRecordFile file;
        ASSERT_TRUE(file.open(std::move(stream), built.parameters));
        const std::size_t middle = records.size() / 3;
        ASSERT_EQ(file.find(records[middle]), std::int32_t(middle));
        ASSERT_EQ(file.read(std::int32_t(2 * middle)), std::int32_t(2 * middle));
        EXPECT_EQ(recordBytes(file), records[2 * middle]);
        lookUpBytes[i] = counted.bytesRead;
    }
    ASSERT_GT(directorySizes[1], 15 * directorySizes[0]);
    EXPECT_LT(lookUpBytes[0], directorySizes[0] / 4);
    EXPECT_LT(lookUpBytes[1], lookUpBytes[0] * 3 / 2) << lookUpBytes[0] << " then " << lookUpBytes[1];
}

// A large directory with a damaged entry: the file opens (its directory is
// not read at open), and no look-up crashes or answers a record it does not
// hold.
TEST(KeyedRecordFile, ADamagedLargeDirectoryFailsItsLookUpsSafely) {
    const std::vector<Bytes> records = numberedRecords(16000);
    test::BuiltKeyedFile built = test::buildKeyedFile(records, KeyedFileShape{64, 1, 1, 0, false, 0, 0});
    const std::size_t entrySize = std::size_t(built.parameters.directoryEntrySize);
    for (std::size_t damagedEntry : {std::size_t(0), std::size_t(built.parameters.directoryEntries / 2)}) {
        Bytes damaged = built.bytes;
        const std::size_t at = std::size_t(built.parameters.directoryOffset) + damagedEntry * entrySize;
        std::fill(damaged.begin() + std::ptrdiff_t(at), damaged.begin() + std::ptrdiff_t(at + entrySize), 0xFF);
        for (std::int32_t n = 0; n < std::int32_t(records.size()); n += 1009) {
            KeyedRecordFile file;
            ASSERT_TRUE(
                file.open(std::make_unique<MemoryStream>(std::span<const unsigned char>(damaged)), built.parameters));
            if (file.read(n) == n) {
                EXPECT_EQ(recordBytes(file), records[std::size_t(n)]) << n;
            }
            const std::int32_t found = file.find(records[std::size_t(n)]);
            if (found >= 0) {
                EXPECT_EQ(recordBytes(file), records[std::size_t(found)]) << n;
            }
        }
    }
}

}  // namespace
}  // namespace vx
