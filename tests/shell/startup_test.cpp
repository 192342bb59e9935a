#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/fatal.h"
#include "base/memory.h"
#include "shell/search_history.h"

namespace vx {
namespace {

// A writable argument vector, as the process receives it.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : storage_(std::move(words)) {
        for (std::string& word : storage_) pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    int count() const { return static_cast<int>(storage_.size()); }
    char** vector() { return pointers_.data(); }
    const std::string& raw(int i) const { return storage_[i]; }

private:
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;
};

TEST(Startup, PasswordIsUpperCasedAndWipedFromTheArguments) {
    Arguments args({"vorlaxen", "Secret-\xe9x9", "ignored"});
    parseCommandLine(args.count(), args.vector());
    EXPECT_EQ(exitPassword(), "SECRET-\xe9X9");
    EXPECT_EQ(args.raw(1), std::string(10, '\0'));
    EXPECT_EQ(args.raw(2), "ignored");

    Arguments none({"vorlaxen"});
    parseCommandLine(none.count(), none.vector());
    EXPECT_EQ(exitPassword(), "");
}

TEST(Startup, PasswordByOptionIsWipedToo) {
    struct Case {
        std::vector<std::string> words;
        const char* password;
        std::vector<std::string> left;  // the arguments after the program name, as the process list shows them
    } cases[] = {
        {{"--password", "hush"}, "HUSH", {"--password", std::string(4, '\0')}},
        {{"--password=hush"}, "HUSH", {"--password=" + std::string(4, '\0')}},
        {{"-phush"}, "HUSH", {"-p" + std::string(4, '\0')}},
        {{"--", "-dash"}, "-DASH", {"--", std::string(5, '\0')}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "vorlaxen");
        Arguments args(words);
        parseCommandLine(args.count(), args.vector());
        EXPECT_EQ(exitPassword(), c.password);
        for (std::size_t i = 0; i < c.left.size(); ++i) EXPECT_EQ(args.raw(static_cast<int>(i) + 1), c.left[i]);
    }
}

TEST(Startup, AnUnknownOptionIsAUsageError) {
    Arguments args({"vorlaxen", "--colour"});
    EXPECT_EXIT(parseCommandLine(args.count(), args.vector()), testing::ExitedWithCode(2),
                "vorlaxen: unknown argument: --colour");
}

TEST(Startup, ProgramDirectoryIsTheExecutablesWithItsBackslash) {
    Arguments args({"whatever"});
    parseCommandLine(args.count(), args.vector());
    std::string expected = "C:";
    for (char c : std::string(VX_BIN_DIR)) expected += c == '/' ? '\\' : c;
    // The test program sits in the build tree's folder of tests, the program
    // in its top folder; both are below the binary folder.
    EXPECT_EQ(programDirectory().substr(0, expected.size()), expected);
    EXPECT_EQ(programDirectory().back(), '\\');
}

TEST(Startup, DirectoryPrefix) {
    EXPECT_EQ(directoryPrefix("D:\\APPS\\DIR\\VORLAXEN.EXE"), "D:\\APPS\\DIR\\");
    EXPECT_EQ(directoryPrefix("D:\\APPS\\DIR\\VORLAXEN.EXE") + "state.asc", "D:\\APPS\\DIR\\state.asc");
    EXPECT_EQ(directoryPrefix("C:\\VORLAXEN.EXE"), "C:\\");
    EXPECT_EQ(directoryPrefix("VORLAXEN.EXE"), "");
}

TEST(Startup, NoArgumentsAtAllIsAUsageFailure) {
    EXPECT_EXIT(parseCommandLine(0, nullptr), testing::ExitedWithCode(1), "");
}

TEST(Startup, ExitProgramEndsWithItsStatus) {
    EXPECT_EXIT(exitProgram(0), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exitProgram(3), testing::ExitedWithCode(3), "");
}

void sayTerminalRestored() { std::fputs("terminal restored\n", stderr); }

TEST(Startup, ExitProgramGivesTheTerminalBackOnTheWayOut) {
    // The terminal layer registers its restore as an exit hook; a normal way
    // out must run it, as a fatal one does.
    EXPECT_EXIT(
        {
            addExitHook(sayTerminalRestored);
            exitProgram(0);
        },
        testing::ExitedWithCode(0), "^terminal restored\n$");
}

TEST(Startup, ExitProgramNamesMissingDataFilesAfterTheTerminalIsBack) {
    EXPECT_EXIT(
        {
            openDataFile("C:\\no-such-folder-vx\\state.asc", 4096);
            openDataFile("C:\\no-such-folder-vx\\vorlaxen.hlp", 4096);
            addExitHook(sayTerminalRestored);
            exitProgram(0);
        },
        testing::ExitedWithCode(0),
        "^terminal restored\nvorlaxen: data files missing, the install is incomplete: "
        "/no-such-folder-vx/state.asc /no-such-folder-vx/vorlaxen.hlp\n$");
}

std::uint32_t blocksWithHistory = 0;
void sayWhetherTheHistoryIsGone() {
    std::fputs(liveBlockCount() < blocksWithHistory ? "history released\n" : "history kept\n", stderr);
}

TEST(Startup, ExitProgramReleasesTheSearchHistoryBeforeTheHooks) {
    EXPECT_EXIT(
        {
            resetSearchHistory();
            searchHistory().addQuery(ListingRecord{});
            blocksWithHistory = liveBlockCount();
            addExitHook(sayWhetherTheHistoryIsGone);
            exitProgram(0);
        },
        testing::ExitedWithCode(0), "^history released\n$");
}

}  // namespace
}  // namespace vx
