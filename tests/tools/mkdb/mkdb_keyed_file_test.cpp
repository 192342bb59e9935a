// The keyed record file writer, judged by the reader: records of every
// awkward length (0, 15/16 for nibbles, 254/255/256 for the byte escape,
// prefixes over 255) come back by number and by key, across many blocks,
// chunks and directory entries; the numbers filed in an information file load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/memory_stream.h"
#include "search/records/keyed_record_file.h"
#include "support/temp_dir.h"
#include "tools/mkdb/keyed_record_file_writer.h"

namespace vx {
namespace {

// The file is opened in binary mode so that no byte is translated on the way in. The empty braces
// stand for the end-of-stream iterator. A file that cannot be opened gives an empty vector rather
// than an error, which roundTrip then notices by its size.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the records and opens the file again with the reader.
std::unique_ptr<KeyedRecordFile> roundTrip(const std::vector<std::string>& records, const mkdb::KeyedFileLayout& layout,
                                           mkdb::WrittenKeyedFile* written = nullptr) {
    // The directory object ends with this call, so the reader is handed the bytes in memory and
    // not the path.
    test::TempDir dir;
    mkdb::KeyedFileWriter writer(dir.file("file"), layout);
    // The order of adding fixes the record numbers: the first record added is later read as number
    // 0.
    for (const std::string& record : records) {
        writer.add(record);
    }
    const mkdb::WrittenKeyedFile p = writer.finish();
    if (written) {
        *written = p;
    }
    auto file = std::make_unique<KeyedRecordFile>();
    const std::vector<unsigned char> bytes = readBytes(dir.file("file"));
    // The size and the parameters are known only after finish(), and the reader needs those
    // parameters to open the bytes. These checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_EQ(bytes.size(), p.fileBytes);
    EXPECT_TRUE(file->open(std::make_unique<MemoryStream>(bytes), p.parameters));
    return file;
}

std::string asText(std::span<const unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }

// Needs the records sorted, since the key check finds the expected number with a binary search. It
// returns void so that ASSERT can stop it at the first wrong number.
void expectEveryRecordBack(KeyedRecordFile& file, const std::vector<std::string>& records) {
    ASSERT_EQ(file.count(), static_cast<std::int32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        // read() answers with the number it was asked for, and record() then gives the bytes of
        // that record.
        ASSERT_EQ(file.read(static_cast<std::int32_t>(i)), static_cast<std::int32_t>(i));
        EXPECT_EQ(asText(file.record()), records[i]) << "record " << i;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Among equal keys find() must give the lowest number. The two empty records are numbers 0
        // and 1, so an empty key is expected to find 0 both times.
        const auto first = std::lower_bound(records.begin(), records.end(), records[i]) - records.begin();
        EXPECT_EQ(file.find(records[i].data(), static_cast<std::uint32_t>(records[i].size())), first)
            << "key of record " << i;
    }
    // One past the last number is refused with -1.
    EXPECT_EQ(file.read(static_cast<std::int32_t>(records.size())), -1);
}

std::vector<std::string> awkwardRecords(std::size_t longest) {
    std::vector<std::string> records = {"", "", "A"};
    for (std::size_t length : {14u, 15u, 16u, 17u, 254u, 255u, 256u, 300u, 420u}) {
        if (length <= longest) {
            records.push_back(std::string(length, 'A'));
            // Once sorted, these follow the plain runs of A with the longest first. With 420
            // allowed, 419 A's and a B come right after 420 A's and share 419 characters with
            // them.
            records.push_back(std::string(length - 1, 'A') + 'B');  // a prefix of length - 1
        }
    }
    // Enough ordinary records for many blocks, chunks and directory entries.
    for (int i = 0; i < 12000; ++i) {
        char key[16];
        // Zero padding makes byte order agree with numeric order. The largest is K083993, seven
        // characters and the terminator, well within the buffer.
        std::snprintf(key, sizeof key, "K%06d", i * 7);
        records.push_back(key);
    }
    std::sort(records.begin(), records.end());
    return records;
}

TEST(MkdbKeyedFile, ByteCodingKeepsEveryLengthAcrossBlocksChunksAndEntries) {
    mkdb::KeyedFileLayout layout;
    layout.blockSize = 512;
    layout.blocksPerChunk = 1;
    layout.directoryEntrySize = 450;
    layout.nibble = false;
    // The limit depends on the layout, so it is asked for after the fields are set.
    const auto records = awkwardRecords(layout.maxRecordLength());
    mkdb::WrittenKeyedFile written;
    auto file = roundTrip(records, layout, &written);
    const KeyedFileParameters& p = written.parameters;
    // Guards the test itself: with few blocks or a single directory entry the round trip would
    // cross no boundary.
    EXPECT_GT(p.blockCount, 30);
    EXPECT_GT(p.directoryEntries, 1);
    EXPECT_FALSE(p.nibbleCoding);
    expectEveryRecordBack(*file, records);
}

TEST(MkdbKeyedFile, NibbleCodingKeepsEveryLengthUpTo255) {
    mkdb::KeyedFileLayout layout;
    layout.blockSize = 300;
    layout.blocksPerChunk = 2;
    layout.directoryEntrySize = 300;
    layout.nibble = true;
    EXPECT_EQ(layout.maxRecordLength(), 255u);
    // At this limit the lengths 256, 300 and 420 are left out, and 255 is the longest record
    // tried.
    const auto records = awkwardRecords(255);
    mkdb::WrittenKeyedFile written;
    auto file = roundTrip(records, layout, &written);
    EXPECT_TRUE(written.parameters.nibbleCoding);
    expectEveryRecordBack(*file, records);
}

TEST(MkdbKeyedFile, EmptyFileHasNoRecords) {
    mkdb::WrittenKeyedFile written;
    auto file = roundTrip({}, mkdb::KeyedFileLayout{}, &written);
    EXPECT_EQ(written.parameters.recordCount, 0);
    EXPECT_EQ(file->count(), 0);
    EXPECT_EQ(file->find("A", 1), -1);
    EXPECT_EQ(file->read(0), -1);
}

TEST(MkdbKeyedFile, InfoFileNumbersLoadBack) {
    test::TempDir dir;
    InfoFile writer;
    writer.setNumber(10, 8, 1);
    writer.setNumber(0, 0x8000, 0xFFFFFFFFu);
    writer.setNumber(0, 7, 258);
    writer.setNumber(0, 7, 4096);  // replaces
    const BudgetVector<unsigned char> bytes = writer.serialize();
    // Three entries: directory of 4 records after the count, then 12 bytes of data.
    EXPECT_EQ(bytes.size(), 4u + 4 * 8 + 12);
    dir.write("DB.BIF", std::string(bytes.begin(), bytes.end()));
    std::string dos = "C:" + dir.file("DB.BIF");
    std::replace(dos.begin(), dos.end(), '/', '\\');
    const auto name = makeLogicalName(dos);
    // The name must exist before it is dereferenced below.
    ASSERT_TRUE(name);
    InfoFile info(*name);
    EXPECT_EQ(info.count(), 3u);
    // The fallback passed here is 0, which was never stored, so a failed lookup cannot pass for a
    // found value.
    EXPECT_EQ(info.getNumber(0, 7, 0), 4096u);
    EXPECT_EQ(info.getNumber(0, 0x8000, 0), 0xFFFFFFFFu);
    EXPECT_EQ(info.getNumber(10, 8, 0), 1u);
    // Nothing was stored under this pair, so the caller's fallback of 99 comes back.
    EXPECT_EQ(info.getNumber(1, 0, 99), 99u);
}

}  // namespace
}  // namespace vx
