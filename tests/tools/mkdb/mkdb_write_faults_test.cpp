// The builder with each of its writes made to fail in turn, as a full disk
// or a failing device would: the build fails naming the error, never says it
// is complete, and the database that was there before stays byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a reader that knows the plain names reads: each file's bytes, through
// the links that the builder makes them.
std::map<std::string, std::string> filesOf(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = bytesOf(entry.path());
    }
    return files;
}

// Everything in a directory: links by their targets, files by their bytes,
// and the directories (generations of the database) with all they hold.
void addEntries(const fs::path& dir, const std::string& prefix, std::map<std::string, std::string>& entries) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = prefix + entry.path().filename().string();
        if (entry.is_symlink()) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "directory";
            addEntries(entry.path(), name + "/", entries);
        } else {
            entries[name] = bytesOf(entry.path());
        }
    }
}

std::map<std::string, std::string> everythingIn(const TempDir& dir) {
    std::map<std::string, std::string> entries;
    addEntries(dir.path(), "", entries);
    return entries;
}

TEST(MkdbWriteFaults, EveryFailedWriteLeavesTheOldDatabaseWhole) {
    TempDir input;
    TempDir output;
    const std::string bin = VX_BIN_DIR;
    for (int seed : {1, 2}) {
        const std::string csv = input.file("in" + std::to_string(seed) + ".csv");
        ASSERT_EQ(
            test::runShell(bin + "/vorlaxen-gen --count 60 --seed " + std::to_string(seed) + " --format 2 > " + csv)
                .status,
            0);
    }
    auto build = [&](int seed) {
        return "'" + bin + "/vorlaxen-mkdb' --format 2 --title Test --block-size 256 '" +
               input.file("in" + std::to_string(seed) + ".csv") + "' '" + output.file("DB") + "'";
    };
    ASSERT_EQ(test::runWithWriteFault(build(1), 0).status, 0);
    const std::map<std::string, std::string> old = filesOf(output);

    const long writes = test::writesMadeBy(build(2), input);
    ASSERT_GT(writes, 12);                                      // every file of the database at least once
    ASSERT_EQ(test::runWithWriteFault(build(1), 0).status, 0);  // put the old one back
    ASSERT_EQ(filesOf(output), old);
    // From here nothing at all may change, its generation included.
    const std::map<std::string, std::string> before = everythingIn(output);

    test::forEachWriteFault(build(2), writes, [&](const test::ShellResult& run, const test::WriteFault& fault) {
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(std::string("cannot write ")), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::strerror(fault.error)), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(" listings, "), std::string::npos) << run.out;
        EXPECT_TRUE(everythingIn(output) == before) << "the database before the build changed";
    });
    // Without a failure the same build replaces it.
    EXPECT_EQ(test::runWithWriteFault(build(2), 0).status, 0);
    EXPECT_FALSE(filesOf(output) == old);
}

}  // namespace
}  // namespace vx
