// vorlaxen-mkdb within a --memory budget: a build that sorts in runs on
// disk (the main file's records and the indexes' postings) writes the same
// bytes as one that sorts in memory, and leaves no run file behind, whether
// it succeeds or fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_shell.h"
#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::filesIn;

using test::ShellResult;

ShellResult run(const std::string& command) { return test::runShell(command + " 2>&1"); }

std::string mkdb(const test::TempDir& dir, int format, const std::string& options, const std::string& output) {
    return std::string(VX_BIN_DIR) + "/vorlaxen-mkdb --format " + std::to_string(format) + " --title Spill " + options +
           " " + dir.file("in.csv") + " " + dir.file(output + "/DB");
}

void generate(const test::TempDir& dir, int format, int count) {
    ASSERT_EQ(run(std::string(VX_BIN_DIR) + "/vorlaxen-gen --count " + std::to_string(count) + " --seed 11 --format " +
                  std::to_string(format) + " > " + dir.file("in.csv"))
                  .status,
              0);
}

TEST(MkdbMemory, ASpillingBuildWritesTheSameBytesAsAnInMemoryOne) {
    for (int format = 1; format <= 3; ++format) {
        SCOPED_TRACE(format);
        test::TempDir dir;
        generate(dir, format, 4000);
        fs::create_directories(dir.file("memory"));
        fs::create_directories(dir.file("spilled"));
        const ShellResult inMemory = run(mkdb(dir, format, "", "memory"));
        ASSERT_EQ(inMemory.status, 0) << inMemory.out;
        EXPECT_EQ(inMemory.out.find("runs on disk"), std::string::npos) << inMemory.out;
        const ShellResult spilled = run(mkdb(dir, format, "--memory 16K", "spilled"));
        ASSERT_EQ(spilled.status, 0) << spilled.out;
        EXPECT_NE(spilled.out.find("runs on disk"), std::string::npos) << spilled.out;
        // Format 1 has no indexes.
        EXPECT_EQ(spilled.out.find("indexes sorted in") != std::string::npos, format != 1) << spilled.out;

        const auto names = filesIn(dir.file("memory"));
        ASSERT_EQ(names, filesIn(dir.file("spilled")));  // also: no run file, no work directory
        for (const std::string& name : names) {
            // The generation's directory is read through the plain names.
            if (fs::is_directory(dir.file("memory/" + name))) continue;
            EXPECT_EQ(dir.read("memory/" + name), dir.read("spilled/" + name)) << name;
        }
    }
}

TEST(MkdbMemory, RunsBeyondWhatAMergeHoldsAreMergedInGroups) {
    // Hundreds of runs, with the open files limited to fewer: the runs are
    // merged a group at a time, and the bytes are those of an in-memory
    // build.
    test::TempDir dir;
    generate(dir, 2, 4000);
    fs::create_directories(dir.file("memory"));
    fs::create_directories(dir.file("spilled"));
    ASSERT_EQ(run(mkdb(dir, 2, "", "memory")).status, 0);
    const ShellResult spilled = run("ulimit -n 96 && " + mkdb(dir, 2, "--memory 4K", "spilled"));
    ASSERT_EQ(spilled.status, 0) << spilled.out;
    EXPECT_NE(spilled.out.find("sorted in 1"), std::string::npos) << spilled.out;  // over 100 runs
    const auto names = filesIn(dir.file("memory"));
    ASSERT_EQ(names, filesIn(dir.file("spilled")));
    for (const std::string& name : names) {
        if (fs::is_directory(dir.file("memory/" + name))) continue;
        EXPECT_EQ(dir.read("memory/" + name), dir.read("spilled/" + name)) << name;
    }
}

struct FailingBuild {
    const char* label;
    std::string options;
    const char* message;
};

TEST(MkdbMemory, AFailedBuildLeavesNoRunFile) {
    const FailingBuild cases[] = {
        // The main file's records are too long for the blocks, found while
        // the runs are merged.
        {"failure while merging", "--memory 16K --block-size 64", "does not fit the blocks"},
        {"budget below one listing", "--memory 40", "--memory 40 bytes cannot hold a listing of"},
    };
    test::TempDir dir;
    generate(dir, 2, 4000);
    // One listing whose record, with its long name and unique street stored
    // inline, outgrows 64-byte blocks.
    dir.write("in.csv", dir.read("in.csv") +
                            "MNOPQRSTUVWXYZABCDEFGHIJKLMNOPQ,12345,UNIQUELONGSTREETNAMEQX,ST,STE 500,SALEM,NY,12345,"
                            "518,5551234,B,8,5,1711 5812\n");
    for (const FailingBuild& c : cases) {
        SCOPED_TRACE(c.label);
        const ShellResult result = run(mkdb(dir, 2, c.options, "."));
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"in.csv"}));
    }
}

TEST(MkdbMemory, TheAdviceOfATooSmallBudgetLeadsToABuild) {
    // Each refusal names a larger budget than the one given; giving what it
    // names either builds or is refused by a later sort with a larger one.
    test::TempDir dir;
    generate(dir, 2, 300);
    for (const char* start : {"0", "1", "40"}) {
        SCOPED_TRACE(start);
        std::string memory = start;
        ShellResult result;
        for (int attempt = 0; attempt < 8; ++attempt) {
            result = run(mkdb(dir, 2, "--memory " + memory, "."));
            const std::size_t at = result.out.find("give at least ");
            if (result.status == 0 || at == std::string::npos) break;
            const std::string advice = result.out.substr(at + 14, result.out.find(' ', at + 14) - at - 14);
            ASSERT_GT(std::stoull(advice), std::stoull(memory)) << result.out;
            memory = advice;
        }
        EXPECT_EQ(result.status, 0) << result.out;
        for (const std::string& name : filesIn(dir.path())) {
            if (name != "in.csv") fs::remove_all(dir.file(name));
        }
    }
}

TEST(MkdbMemory, AWriteFailingWhileSortsSpillLeavesNothingBehind) {
    // At a tiny budget the main file's records and the postings of every
    // index go through runs on disk, some written on threads of their own;
    // a full disk at any point of that ends the build without a trace.
    test::TempDir dir;
    generate(dir, 2, 2000);
    fs::create_directories(dir.file("out"));
    const std::string build = mkdb(dir, 2, "--memory 16K", "out");
    const long writes = test::writesMadeBy(build, dir);
    ASSERT_GT(writes, 100);
    fs::remove(dir.file("writes-made"));
    fs::remove_all(dir.file("out"));  // the database of the counting build
    fs::create_directories(dir.file("out"));
    for (long n = 1; n <= writes; n += writes / 40) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes));
        const ShellResult result = test::runWithWriteFault(build, n);
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.out.find("No space left on device"), std::string::npos) << result.out;
        EXPECT_TRUE(fs::is_empty(dir.file("out"))) << "write " << n;
    }
}

TEST(MkdbMemory, BudgetSizesAreCheckedAndDocumented) {
    test::TempDir dir;
    generate(dir, 2, 10);
    for (const char* size : {"12X", "K", "-5", "99999999999G"}) {
        SCOPED_TRACE(size);
        const ShellResult result = run(mkdb(dir, 2, std::string("--memory ") + size, "."));
        EXPECT_EQ(result.status, 2);  // a usage error
        EXPECT_NE(result.out.find("--memory needs a size"), std::string::npos) << result.out;
    }
    for (const char* size : {"1048576", "1024K", "1M", "1G"}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(run(mkdb(dir, 2, std::string("--memory ") + size, ".")).status, 0);
    }
    const ShellResult help = run(std::string(VX_BIN_DIR) + "/vorlaxen-mkdb --help");
    EXPECT_NE(help.out.find("--memory SIZE"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace vx
