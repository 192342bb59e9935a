// The builder with each of its writes made to fail in turn, as a full disk
// or a failing device would: the build fails naming the error, never says it
// is complete, and the database that was there before stays byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "base/temp_dir.h"
#include "support/write_faults.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::map<std::string, std::string> filesOf(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        files[entry.path().filename().string()] = dir.read(entry.path().filename().string());
    }
    return files;
}

TEST(MkdbWriteFaults, EveryFailedWriteLeavesTheOldDatabaseWhole) {
    TempDir input;
    TempDir output;
    const std::string bin = VX_BIN_DIR;
    for (int seed : {1, 2}) {
        const std::string csv = input.file("in" + std::to_string(seed) + ".csv");
        ASSERT_EQ(testing_support::runShell(bin + "/vorlaxen-gen --count 60 --seed " + std::to_string(seed) +
                                            " --format 2 > " + csv).status, 0);
    }
    auto build = [&](int seed) {
        return "'" + bin + "/vorlaxen-mkdb' --format 2 --title Test --block-size 256 '" +
               input.file("in" + std::to_string(seed) + ".csv") + "' '" + output.file("DB") + "'";
    };
    ASSERT_EQ(testing_support::runWithWriteFault(build(1), 0).status, 0);
    const std::map<std::string, std::string> old = filesOf(output);

    const long writes = testing_support::writesMadeBy(build(2), input);
    ASSERT_GT(writes, 12);  // every file of the database at least once
    ASSERT_EQ(testing_support::runWithWriteFault(build(1), 0).status, 0);  // put the old one back
    ASSERT_EQ(filesOf(output), old);

    for (int error : {ENOSPC, EIO}) {
        for (long n = 1; n <= writes; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes) + " fails with " +
                         std::strerror(error));
            const testing_support::ShellResult run = testing_support::runWithWriteFault(build(2), n, error);
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_NE(run.out.find(std::string("cannot write ")), std::string::npos) << run.out;
            EXPECT_NE(run.out.find(std::strerror(error)), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find(" listings, "), std::string::npos) << run.out;
            EXPECT_TRUE(filesOf(output) == old) << "the database before the build changed";
        }
    }
    // Without a failure the same build replaces it.
    EXPECT_EQ(testing_support::runWithWriteFault(build(2), 0).status, 0);
    EXPECT_FALSE(filesOf(output) == old);
}

}  // namespace
}  // namespace vx
