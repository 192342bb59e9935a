#include "base/info_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/byte_reader.h"
#include "base/logical_names.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::TempDir;

std::string bytesOf(const BudgetVector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

const std::string kOneEntry(
    "\x00\x00\x00\x02"
    "\x00\x00\x00\x01"
    "\x00\x00\x00\x14"
    "\xFF\xFF\xFF\xFF"
    "\x00\x00\x00\x17"
    "ab\x00",
    23);

class InfoFileTest : public testing::Test {
protected:
    std::string logical(const std::string& name) { return *makeLogicalName(dir.file(name)); }
    TempDir dir;
};

TEST_F(InfoFileTest, EmptyStoreIsTwelveBytes) {
    InfoFile store;
    EXPECT_EQ(bytesOf(store.serialize()), std::string("\x00\x00\x00\x01\xFF\xFF\xFF\xFF\x00\x00\x00\x0C", 12));
}

TEST_F(InfoFileTest, OneEntryFileLoadsAndSavesByteForByte) {
    InfoFile made;
    made.setString(0, 1, "ab");
    EXPECT_EQ(bytesOf(made.serialize()), kOneEntry);

    dir.write("one.bif", kOneEntry);
    InfoFile loaded(logical("one.bif"));
    ASSERT_EQ(loaded.count(), 1u);
    EXPECT_EQ(loaded.getString(0, 1), "ab");
    loaded.save();
    EXPECT_EQ(dir.read("one.bif"), kOneEntry);
}

TEST_F(InfoFileTest, FileLargerThanTheStreamBufferLoadsAndSavesByteForByte) {
    InfoFile made;
    std::string big;
    for (int i = 0; i < 9000; ++i) big += static_cast<char>('A' + i % 23);
    made.setString(3, 1, big);
    for (std::uint16_t item = 0; item < 600; ++item) made.setNumber(7, item, 1000u * item);
    const std::string bytes = bytesOf(made.serialize());
    ASSERT_GT(bytes.size(), 3 * 4096u);
    dir.write("big.bif", bytes);

    InfoFile loaded(logical("big.bif"));
    ASSERT_EQ(loaded.count(), 601u);
    EXPECT_EQ(loaded.getString(3, 1), big);
    EXPECT_EQ(loaded.getNumber(7, 599, 0), 599000u);
    loaded.save();
    EXPECT_EQ(dir.read("big.bif"), bytes);
}

TEST_F(InfoFileTest, PutKeepsTheOrderAndReplaces) {
    InfoFile store;
    store.setNumber(2, 0, 7);
    store.setNumber(0, 9, 5);
    store.setNumber(1, 5, 6);
    store.setNumber(0, 0x8000, 1);
    store.setNumber(0, 0x7FFF, 2);
    store.setNumber(1, 5, 258);  // replaces
    EXPECT_EQ(store.count(), 5u);
    EXPECT_EQ(store.getNumber(1, 5, 0), 258u);
    std::span<const unsigned char> raw = store.find(1, 5);
    EXPECT_EQ(std::string(raw.begin(), raw.end()), std::string("\x00\x00\x01\x02", 4));

    std::string bytes = bytesOf(store.serialize());
    // The directory lists (0,7FFF) (0,8000) (0,9)... in unsigned order.
    std::vector<std::pair<int, int>> keys;
    ByteReader directory({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, 4);
    for (int i = 0; i < 5; ++i) {
        const int section = static_cast<int>(directory.u16());
        const int item = static_cast<int>(directory.u16());
        keys.emplace_back(section, item);
        directory.skip(4);
    }
    ASSERT_FALSE(directory.failed());
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{0, 9}, {0, 0x7FFF}, {0, 0x8000}, {1, 5}, {2, 0}}));
}

TEST_F(InfoFileTest, ValuesAndDefaults) {
    InfoFile store;
    store.setString(0, 3, "");
    EXPECT_EQ(store.find(0, 3).size(), 1u);  // the NUL alone
    EXPECT_EQ(store.getString(0, 3), "");
    EXPECT_EQ(store.getString(0, 4), std::nullopt);
    EXPECT_EQ(store.getNumber(0, 4, 0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_TRUE(store.find(9, 9).empty());
    EXPECT_FALSE(store.has(9, 9));
    const unsigned char shortValue[2] = {1, 2};
    store.put(0, 5, shortValue);
    EXPECT_EQ(store.getNumber(0, 5, 77), 77u);  // too short to be a number
}

TEST_F(InfoFileTest, MissingFileLoadsEmptyAndSavingCreatesIt) {
    InfoFile store(logical("new.bif"));
    EXPECT_EQ(store.count(), 0u);
    store.save();
    EXPECT_EQ(dir.read("new.bif"), std::string("\x00\x00\x00\x01\xFF\xFF\xFF\xFF\x00\x00\x00\x0C", 12));
    store.setString(0, 1, "ab");
    store.save(logical("other.bif"));
    EXPECT_EQ(dir.read("other.bif"), kOneEntry);
}

TEST_F(InfoFileTest, DamagedFilesLoadEmpty) {
    const std::string cases[] = {
        std::string("\x00\x00\x00\x00", 4),          // N = 0
        std::string("\x00\x00\x00\x05\x00\x00", 6),  // directory past the end
        kOneEntry.substr(0, 21),                     // data past the end
        std::string("\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x17"
                    "\xFF\xFF\xFF\xFF\x00\x00\x00\x14"
                    "ab\x00",
                    23),  // offsets decrease
        std::string("\x00\x00", 2),
    };
    for (const std::string& bytes : cases) {
        dir.write("bad.bif", bytes);
        InfoFile store(logical("bad.bif"));
        EXPECT_EQ(store.count(), 0u) << bytes.size();
    }
}

TEST_F(InfoFileTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    dir.write("keep.bif", kOneEntry);
    chmod(dir.file("keep.bif").c_str(), 0640);
    InfoFile store(logical("keep.bif"));
    store.setNumber(4, 4, 4);
    store.save();
    InfoFile again(logical("keep.bif"));
    EXPECT_EQ(again.getNumber(4, 4, 0), 4u);
    EXPECT_EQ(again.getString(0, 1), "ab");
    struct stat status {};
    stat(dir.file("keep.bif").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(InfoFileTest, FailedSaveEndsWithTheWriteError) {
    std::string name = logical("missing-dir/x.bif");
    EXPECT_EXIT(
        {
            InfoFile store(name);
            store.save();
        },
        testing::ExitedWithCode(1), "ERROR: Could not write to file: .*missing-dir/x.bif\n");
}

}  // namespace
}  // namespace vx
