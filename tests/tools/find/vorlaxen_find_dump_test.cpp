// Runs the built vorlaxen-find as a user would and reads what it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/platform/drives.h"
#include "support/fixture_databases.h"
#include "support/temp_dir.h"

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

RunResult runFind(const std::string& arguments, const test::TempDir& scratch) {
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
    test::TempDir scratch;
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
    test::TempDir scratch;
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
        {"--dump", "--dump needs a value"},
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

// A copy of a fixture database in the scratch folder, with one file damaged.
struct DamagedCopy {
    const char* extension;
    const char* damage;  // "missing", "empty" or "truncated"
};

std::string copyFixture(const test::FixtureDatabase& db, const DamagedCopy& damaged, const test::TempDir& scratch) {
    namespace fs = std::filesystem;
    std::string folder = std::string(db.base) + "-" + damaged.extension + "-" + damaged.damage;
    for (const fs::directory_entry& entry : fs::directory_iterator(test::fixtureFolder(db))) {
        std::string name = entry.path().filename().string();
        if (name.rfind(db.base, 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (name == std::string(db.base) + damaged.extension) {
            if (std::string(damaged.damage) == "missing") continue;
            bytes = std::string(damaged.damage) == "empty" ? "" : bytes.substr(0, bytes.size() / 2);
        }
        scratch.write(folder + "/" + name, bytes);
    }
    return scratch.file(folder + "/" + db.base);
}

// A database with a file that every listing is read from (the information
// and main record files, the tables) missing, empty or cut short is
// refused, naming the file and what is wrong with it, for the dump and for
// a search alike; it never answers as if it were whole.
TEST(VorlaxenFindDump, DamagedDatabaseIsRefusedNamingTheFile) {
    test::TempDir scratch;
    const test::FixtureDatabase& fmt1 = test::fixtureDatabases()[0];
    const test::FixtureDatabase& fmt2 = test::fixtureDatabases()[1];
    struct Case {
        const test::FixtureDatabase& db;
        DamagedCopy damaged;
        const char* message;
    } cases[] = {
        {fmt1, {".MF", "missing"}, "FMT1.MF is missing"},
        {fmt1, {".ALL", "empty"}, "FMT1.ALL is empty"},
        {fmt1, {".ALL", "truncated"}, "FMT1.ALL is truncated"},
        {fmt1, {".BIF", "missing"}, "FMT1.BIF is missing"},
        {fmt2, {".BIF", "truncated"}, "FMT2.BIF is not an information file"},
        {fmt2, {".MF", "empty"}, "FMT2.MF is empty"},
        {fmt2, {".MF", "truncated"}, "FMT2.MF is truncated"},
        {fmt2, {".TWN", "truncated"}, "FMT2.TWN is truncated"},
        {fmt2, {".STR", "missing"}, "FMT2.STR is missing"},
        {fmt2, {".SUF", "missing"}, "FMT2.SUF is missing"},
        {fmt2, {".EMP", "empty"}, "FMT2.EMP is empty"},
        {fmt2, {".PUB", "truncated"}, "FMT2.PUB is truncated"},
    };
    for (const Case& c : cases) {
        std::string base = copyFixture(c.db, c.damaged, scratch);
        for (const std::string& action : {"--dump '" + base + "'", "--db '" + base + "' --name A"}) {
            RunResult run = runFind(action, scratch);
            EXPECT_EQ(run.status, 2) << action;
            EXPECT_EQ(run.out, "") << action;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << action << ": " << run.err;
        }
    }
}

// The area-code table and the indexes are read only by the searches that
// need them, and opened only then: the dump and a search by name answer as
// from the whole database, while a search that reads the damaged file is
// refused, naming it, with nothing written.
TEST(VorlaxenFindDump, FileOnlySomeSearchesReadIsNamedByThoseSearches) {
    test::TempDir scratch;
    const test::FixtureDatabase& fmt2 = test::fixtureDatabases()[1];
    const std::string whole = copyFixture(fmt2, {".none", "whole"}, scratch);
    struct Case {
        DamagedCopy damaged;
        const char* reader;  // a search that reads the file
        const char* message;
    } cases[] = {
        {{".ARE", "missing"}, "--state NY", "FMT2.ARE is missing"},
        {{".ARE", "truncated"}, "--phone 802", "FMT2.ARE is truncated"},
        {{".PIX", "empty"}, "--phone 8023110697", "FMT2.PIX is empty"},
        {{".NIX", "truncated"}, "--city E", "FMT2.NIX is truncated"},
        {{".SIX", "missing"}, "--sic 7", "FMT2.SIX is missing"},
    };
    for (const Case& c : cases) {
        const std::string base = copyFixture(fmt2, c.damaged, scratch);
        for (const std::string& action : {std::string("--dump '%'"), std::string("--db '%' --name A")}) {
            auto on = [&](const std::string& database) {
                std::string arguments = action;
                return arguments.replace(arguments.find('%'), 1, database);
            };
            RunResult expected = runFind(on(whole), scratch);
            RunResult run = runFind(on(base), scratch);
            EXPECT_EQ(run.status, 0) << on(base) << ": " << run.err;
            EXPECT_TRUE(run.out == expected.out) << on(base);
            EXPECT_EQ(run.err, "") << on(base);
        }
        const std::string search = "--db '" + base + "' " + c.reader;
        RunResult run = runFind(search, scratch);
        EXPECT_EQ(run.status, 2) << search;
        EXPECT_EQ(run.out, "") << search;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << search << ": " << run.err;
        EXPECT_EQ(runFind("--db '" + whole + "' " + c.reader, scratch).status, 0) << c.reader;
    }
}

// A whole database that holds no listing dumps nothing, with status 1. The
// builder refuses to make one, so the fixture's information file is told
// that its main record file is empty.
TEST(VorlaxenFindDump, DatabaseWithoutListingsGivesStatus1) {
    test::TempDir scratch;
    for (const test::FixtureDatabase& db : {test::fixtureDatabases()[0], test::fixtureDatabases()[1]}) {
        std::string base = copyFixture(db, {".none", "whole"}, scratch);
        InfoFile info(makeLogicalName(platform::dosPathOfHost(base + ".BIF")));
        info.setNumber(0, 5, 0);  // the main record file's record count
        info.save();
        RunResult run = runFind("--dump '" + base + "'", scratch);
        EXPECT_EQ(run.status, 1) << db.base << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
    }
}

TEST(VorlaxenFindDump, HelpGoesToStandardOutput) {
    test::TempDir scratch;
    RunResult run = runFind("--help", scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--dump DATABASE"), std::string::npos);
}

}  // namespace
}  // namespace vx
