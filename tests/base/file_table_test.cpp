#include "base/file_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/file_stream.h"
#include "base/logical_names.h"
#include "base/memory_stream.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::TempDir;

class FileTableTest : public testing::Test {
protected:
    std::string logical(const std::string& name) { return *makeLogicalName(dir.file(name)); }
    std::string fileName(int i) { return "f" + std::to_string(i); }
    std::unique_ptr<FileHandle> open(const std::string& name, OpenMode mode = OpenMode::Read) {
        return std::unique_ptr<FileHandle>(new FileHandle(logical(name), mode));
    }
    std::string readAll(FileHandle& handle, std::uint32_t count = 16) {
        std::string out(count, '\0');
        out.resize(handle.readAt(out.data(), 0, count));
        return out;
    }
    TempDir dir;
};

TEST_F(FileTableTest, EleventhFileEvictsTheOldestAndReopensIt) {
    ASSERT_EQ(reallyOpenFileCount(), 0);
    std::vector<std::unique_ptr<FileHandle>> handles;
    for (int i = 0; i < 11; ++i) {
        dir.write(fileName(i), "content " + std::to_string(i));
        handles.push_back(open(fileName(i)));
        EXPECT_EQ(reallyOpenFileCount(), std::min(i + 1, 10));
    }
    // File 0 was closed for file 10; reading it reopens it and closes file 1.
    EXPECT_EQ(readAll(*handles[0]), "content 0");
    EXPECT_EQ(reallyOpenFileCount(), 10);
    // A file that is still open survives its name's removal; a closed one
    // cannot be reopened: that tells which one was evicted.
    unlink(dir.file(fileName(1)).c_str());
    unlink(dir.file(fileName(2)).c_str());
    EXPECT_EQ(readAll(*handles[2]), "content 2");
    EXPECT_EQ(readAll(*handles[1]), "");
    EXPECT_TRUE(handles[1]->failed());
    handles.clear();
    EXPECT_EQ(reallyOpenFileCount(), 0);
}

// Threads reading more files than stay really open, all at once: each read
// gives its own file's bytes (a descriptor is never closed, or taken by
// another file, while it is being read), and never more than ten files
// are really open.
TEST_F(FileTableTest, ThreadsReadingManyFilesEachReadTheirOwn) {
    constexpr int kFiles = 24;
    constexpr int kThreads = 6;
    std::vector<std::unique_ptr<FileHandle>> handles;
    for (int i = 0; i < kFiles; ++i) {
        dir.write(fileName(i), std::string(4000, static_cast<char>('a' + i)));
        handles.push_back(open(fileName(i)));
    }
    std::atomic<int> wrong{0};
    std::atomic<int> tooManyOpen{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::string bytes(4000, '\0');
            for (int round = 0; round < 300; ++round) {
                // Each thread reads its own files, so that a handle is used by one thread.
                const int i = t + kThreads * (round % (kFiles / kThreads));
                const std::uint32_t read = handles[std::size_t(i)]->readAt(bytes.data(), 0, 4000);
                if (read != 4000 || bytes != std::string(4000, static_cast<char>('a' + i))) ++wrong;
                if (reallyOpenFileCount() > FileHandle::kReallyOpen) ++tooManyOpen;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(tooManyOpen.load(), 0);
    handles.clear();
    EXPECT_EQ(reallyOpenFileCount(), 0);
}

TEST_F(FileTableTest, CreatedFileSurvivesEvictionWithItsContents) {
    auto created = open("new.dat", OpenMode::Create);
    ASSERT_EQ(created->writeAt("hello", 0, 5), 5u);
    std::vector<std::unique_ptr<FileHandle>> others;
    for (int i = 0; i < 10; ++i) {
        dir.write(fileName(i), "x");
        others.push_back(open(fileName(i)));
    }
    EXPECT_EQ(readAll(*created), "hello");
    EXPECT_EQ(created->fileLength(), 5u);
}

TEST_F(FileTableTest, MissingFileIsEmptyAndHoldsNoDescriptor) {
    auto missing = open("absent");
    EXPECT_EQ(missing->fileLength(), 0u);
    EXPECT_EQ(readAll(*missing), "");
    EXPECT_EQ(reallyOpenFileCount(), 0);
    FileHandle unresolved("NO_SUCH_LABEL:/x", OpenMode::Create);
    EXPECT_TRUE(unresolved.failed());
    EXPECT_EQ(unresolved.writeAt("x", 0, 1), 0u);
}

TEST_F(FileTableTest, HandleBeyondTheTableFailsCleanly) {
    dir.write("data", "payload");
    std::vector<std::unique_ptr<FileHandle>> handles;
    for (int i = 0; i < FileHandle::kSlots; ++i) handles.push_back(open("absent"));
    auto extra = open("data");
    EXPECT_TRUE(extra->failed());
    EXPECT_EQ(readAll(*extra), "");
    EXPECT_EQ(extra->fileLength(), 0u);
    extra.reset();
    handles.pop_back();
    auto fits = open("data");
    EXPECT_EQ(readAll(*fits), "payload");
}

TEST_F(FileTableTest, PathsResolveIgnoringCase) {
    dir.write("Data/Area.Bif", "area");
    auto handle = open("DATA/AREA.BIF");
    EXPECT_EQ(readAll(*handle), "area");
}

TEST(FileStream, WritesReachTheFileWhenTheStreamIsDestroyed) {
    TempDir dir;
    std::string name = *makeLogicalName(dir.file("out.txt"));
    {
        FileStream out(name, 4096, OpenMode::Create);
        out.writeLine("first");
        out.writeU32BE(0x41424344);
        EXPECT_EQ(out.length(), 10u);
    }
    EXPECT_EQ(dir.read("out.txt"), "first\nABCD");
    {
        FileStream keep(name, 4096, OpenMode::ReadWrite);
        EXPECT_EQ(keep.length(), 10u);
        keep.setPosition(10);
        keep.writeU8('!');
    }
    EXPECT_EQ(dir.read("out.txt"), "first\nABCD!");
    FileStream empty(name, 4096, OpenMode::Create);
    EXPECT_EQ(empty.length(), 0u);
}

TEST(FileStream, UnresolvableNameIsAnEmptyStream) {
    FileStream s("NO_SUCH_LABEL:/x", 4096, OpenMode::Read);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(openStream("A:/x+y", 0, OpenMode::Read), nullptr);
    EXPECT_NE(openStream("NO_SUCH_LABEL:/x", 0, OpenMode::Read), nullptr);
}

TEST(FileStream, FailedWriteEndsTheProgram) {
    TempDir dir;
    dir.write("ro.txt", "abc");
    std::string name = *makeLogicalName(dir.file("ro.txt"));
    EXPECT_EXIT(
        {
            FileStream s(name, 16, OpenMode::Read);
            s.writeU8('x');
        },
        testing::ExitedWithCode(1), "ERROR: Could not write to file: .*ro.txt\n");
}

TEST(MemoryStream, CopiesTheWholeFileAndLetsItGo) {
    TempDir dir;
    std::string contents;
    for (int i = 0; i < 3000; ++i) contents += static_cast<char>('a' + i % 26);
    dir.write("table.dat", contents);
    MemoryStream copy(*makeLogicalName(dir.file("TABLE.DAT")));
    // The file is read once and closed; the copy serves every read.
    EXPECT_EQ(reallyOpenFileCount(), 0);
    ASSERT_EQ(copy.length(), 3000u);
    unlink(dir.file("table.dat").c_str());
    std::string out(1500, '\0');
    copy.setPosition(1400);
    EXPECT_EQ(copy.readBlock(out.data(), 1500), 1500u);
    EXPECT_EQ(out, contents.substr(1400, 1500));
    copy.setPosition(2998);
    EXPECT_EQ(copy.readU16BE(), (std::uint32_t{'a' + 2998 % 26} << 8) | ('a' + 2999 % 26));

    MemoryStream missing(*makeLogicalName(dir.file("absent.dat")));
    EXPECT_EQ(missing.length(), 0u);
    EXPECT_TRUE(missing.atEnd());
}

}  // namespace
}  // namespace vx
