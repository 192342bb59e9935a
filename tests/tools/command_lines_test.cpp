// The four programs' command lines as a user meets them: --help and
// --version on standard output, usage errors in the same two lines with
// status 2, options that cannot go together refused, and what each tool
// says about its own run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/version.h"
#include "support/run_shell.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::runTool;
using test::ToolResult;

const char* const kPrograms[] = {"vorlaxen", "vorlaxen-find", "vorlaxen-mkdb", "vorlaxen-gen"};

std::string binDir() {
    const char* dir = std::getenv("VX_BIN_DIR");
    return dir != nullptr ? dir : VX_BIN_DIR;
}

ToolResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return runTool(binDir() + "/" + program, arguments);
}

TEST(CommandLines, EveryProgramTellsItsVersionAndHelp) {
    for (const std::string program : kPrograms) {
        SCOPED_TRACE(program);
        for (const char* option : {"--version", "-V"}) {
            const ToolResult run = runProgram(program, {option});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.substr(0, run.out.find('\n')), program + " (Vorlaxen) " + kVersion);
        }
        for (const char* option : {"--help", "-h"}) {
            const ToolResult run = runProgram(program, {option});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.rfind("Usage: " + program + " ", 0), 0u) << run.out;
            EXPECT_NE(run.out.find("--version"), std::string::npos);
        }
    }
}

TEST(CommandLines, AUsageErrorIsOneLineAndAPointerToHelp) {
    for (const std::string program : kPrograms) {
        SCOPED_TRACE(program);
        for (const std::vector<std::string>& arguments :
             std::vector<std::vector<std::string>>{{"--no-such-option"}, {"--no-such-option=1"}, {"-Z"}}) {
            const ToolResult run = runProgram(program, arguments);
            EXPECT_EQ(run.status, 2) << arguments[0];
            EXPECT_EQ(run.out, "");
            const std::string given = arguments[0].substr(0, arguments[0].find('='));
            EXPECT_EQ(run.err, program + ": unknown argument: " + given + "\nTry '" + program + " --help'.\n");
        }
    }
}

TEST(CommandLines, MissingAndRefusedArgumentsAreUsageErrors) {
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {"vorlaxen-gen", {}, "--count is needed"},
        {"vorlaxen-gen", {"--count", "5"}, "--seed is needed"},
        {"vorlaxen-gen", {"-c", "5", "-s", "1", "--format", "4"}, "--format must be 1, 2 or 3"},
        {"vorlaxen-gen", {"-c", "many", "-s", "1"}, "--count takes a number"},
        {"vorlaxen-gen", {"-c", "5", "-s", "1", "extra"}, "unexpected argument: extra"},
        {"vorlaxen-mkdb", {}, "--format is needed"},
        {"vorlaxen-mkdb", {"--format=2"}, "--title is needed"},
        {"vorlaxen-mkdb", {"-f", "2", "-t", "T", "in.csv"}, "needs INPUT.csv and OUTPUT_BASE"},
        {"vorlaxen-mkdb", {"-f", "2", "-t", "T", "a", "b", "c"}, "unexpected argument: c"},
        {"vorlaxen-mkdb", {"-f", "0", "-t", "T", "a", "b"}, "--format must be 1, 2 or 3"},
        {"vorlaxen-mkdb", {"-f", "2", "-t", "T", "--block-size", "x", "a", "b"}, "--block-size needs a number"},
        {"vorlaxen-mkdb", {"-f", "2", "-t", "T", "--quiet=yes", "a", "b"}, "--quiet takes no value"},
        {"vorlaxen-find", {"--dump", "X", "--name", "SMITH"}, "--dump cannot go with --name"},
        {"vorlaxen-find", {"--dump", "X", "-c"}, "--dump cannot go with --count"},
        {"vorlaxen-find", {"--db", "X", "--dump", "X"}, "--dump cannot go with --db"},
        {"vorlaxen-find", {"-d", "X", "stray"}, "unexpected argument: stray"},
        {"vorlaxen", {"--password"}, "--password needs a value"},
        {"vorlaxen", {"-p", "one", "two"}, "the password is given twice"},
    };
    for (const Case& c : cases) {
        const ToolResult run = runProgram(c.program, c.arguments);
        SCOPED_TRACE(std::string(c.program) + " " + (c.arguments.empty() ? "" : c.arguments[0]));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::string lines = std::string(c.program) + ": ";
        EXPECT_EQ(run.err.rfind(lines + c.reason, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nTry '" + std::string(c.program) + " --help'.\n"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    }
}

TEST(CommandLines, DumpTakesTheFormat) {
    const std::string database = test::fixturesDirectory() + "/fmt2/FMT2.zkt";
    const ToolResult delimited = runProgram("vorlaxen-find", {"--dump", database});
    ASSERT_EQ(delimited.status, 0) << delimited.err;
    const ToolResult csv = runProgram("vorlaxen-find", {"--dump=" + database, "-f", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("name,", 0), 0u) << csv.out.substr(0, 80);
    // One header line, then one line per listing, as the Delimited dump has.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'),
              std::count(delimited.out.begin(), delimited.out.end(), '\n') + 1);
}

TEST(CommandLines, GenTellsAFailedWrite) {
    const test::ShellResult run = test::runShell(binDir() + "/vorlaxen-gen --count 10 --seed 1 2>&1 >/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "vorlaxen-gen: cannot write the listings: No space left on device\n");
}

TEST(CommandLines, MkdbSummaryGoesToStandardErrorAndQuietSilencesIt) {
    test::TempDir dir;
    const std::string gen = binDir() + "/vorlaxen-gen --count 50 --seed 3 | ";
    const std::string mkdb = binDir() + "/vorlaxen-mkdb --format 2 --title T ";
    test::ShellResult run = test::runShell(gen + mkdb + "- '" + dir.file("A") + "' 2>/dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    run = test::runShell(gen + mkdb + "- '" + dir.file("B") + "' 2>&1 >/dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(("\n" + run.out).find("\nvorlaxen-mkdb: 50 listings, "), std::string::npos) << run.out;
    run = test::runShell(gen + mkdb + "--quiet - '" + dir.file("C") + "' 2>&1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace vx
