// Runs the built vorlaxen-find as a user would and reads what it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/temp_dir.h"
#include "search/records/fixture_databases.h"

namespace vx {
namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

std::string binDir() {
    const char* dir = std::getenv("VX_BIN_DIR");
    return dir != nullptr ? dir : VX_BIN_DIR;
}

RunResult runFind(const std::string& arguments, const testing_support::TempDir& scratch) {
    std::string errFile = scratch.file("stderr.txt");
    std::string command = "'" + binDir() + "/vorlaxen-find' " + arguments + " 2>'" + errFile + "'";
    RunResult result{-1, {}, {}};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = scratch.read("stderr.txt");
    return result;
}

std::string expectedDump(const test::FixtureDatabase& db) {
    std::string text;
    for (const test::DumpRow& row : test::readDump(db)) text += row.line + "\r\n";
    return text;
}

TEST(VorlaxenFindDump, PrintsEveryFixtureDatabaseExactly) {
    testing_support::TempDir scratch;
    for (const test::FixtureDatabase& db : test::fixtureDatabases()) {
        std::string expected = expectedDump(db);
        // By its catalog file, and by the base path beside it.
        for (const std::string& name : {test::fixtureBase(db) + ".zkt", test::fixtureBase(db)}) {
            RunResult run = runFind("--dump '" + name + "'", scratch);
            EXPECT_EQ(run.status, 0) << name << run.err;
            EXPECT_TRUE(run.out == expected) << name << ": output differs from dump.tsv";
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(VorlaxenFindDump, ErrorsGoToStandardErrorWithStatus2) {
    testing_support::TempDir scratch;
    scratch.write("odd.zkt", "A database of another kind\r\n7\r\n");
    scratch.write("none.zkt", "No format line\r\n");
    struct Case {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"--dump '" + scratch.file("missing.zkt") + "'", "no such database"},
        {"--dump '" + scratch.file("missing") + "'", "no such database"},
        {"--dump '" + scratch.file("odd.zkt") + "'", "unknown database format 7"},
        {"--dump '" + scratch.file("none") + "'", "unknown database format 0"},
        {"--dump", "--dump needs a DATABASE"},
        {"--frobnicate", "unknown argument"},
        {"", "no action given"},
    };
    for (const Case& c : cases) {
        RunResult run = runFind(c.arguments, scratch);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
}

TEST(VorlaxenFindDump, HelpGoesToStandardOutput) {
    testing_support::TempDir scratch;
    RunResult run = runFind("--help", scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--dump DATABASE"), std::string::npos);
}

}  // namespace
}  // namespace vx
