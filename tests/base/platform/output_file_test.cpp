// Output files by DOS name: a replacement that only lands when it is
// finished (keeping the old file's permissions and links), appending, the
// devices and their commands, and the reasons given for each failure.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/platform/drives.h"
#include "base/platform/output_file.h"
#include "support/temp_dir.h"

namespace vx::platform {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
protected:
    std::string dosName(const std::string& name) const { return dosPathOfHost(temp.file(name)); }
    std::unique_ptr<OutputFile> open(const std::string& dos, OutputMode mode = OutputMode::Replace) {
        return OutputFile::open(dos, mode, reason);
    }
    static bool put(OutputFile& file, const std::string& bytes) {
        return file.write(bytes.data(), bytes.size()) == bytes.size();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(temp.path()), {}));
    }

    test::TempDir temp;
    std::string reason;
};

TEST_F(OutputFileTest, ReplacementLandsOnlyWhenFinished) {
    temp.write("OUT.TXT", "old");
    chmod(temp.file("OUT.TXT").c_str(), 0640);
    {
        auto file = open(dosName("out.txt"));  // found whatever its case
        ASSERT_NE(file, nullptr) << reason;
        ASSERT_TRUE(put(*file, "new text"));
        EXPECT_EQ(temp.read("OUT.TXT"), "old");
        EXPECT_EQ(entries(), 2u);  // the replacement is being written beside it
        EXPECT_TRUE(file->finish());
    }
    EXPECT_EQ(temp.read("OUT.TXT"), "new text");
    EXPECT_EQ(entries(), 1u);
    struct stat status {};
    stat(temp.file("OUT.TXT").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    {
        auto abandoned = open(dosName("OUT.TXT"));
        ASSERT_NE(abandoned, nullptr);
        put(*abandoned, "never finished");
    }
    EXPECT_EQ(temp.read("OUT.TXT"), "new text");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, ReplacingThroughALinkReplacesTheFileBehindIt) {
    temp.write("REAL.TXT", "old");
    fs::create_symlink(temp.file("REAL.TXT"), temp.file("LINK.TXT"));
    auto file = open(dosName("LINK.TXT"));
    ASSERT_NE(file, nullptr);
    put(*file, "new");
    ASSERT_TRUE(file->finish());
    EXPECT_TRUE(fs::is_symlink(temp.file("LINK.TXT")));
    EXPECT_EQ(temp.read("REAL.TXT"), "new");
}

TEST_F(OutputFileTest, AppendWritesAtTheEndOrCreates) {
    for (int round = 0; round < 2; ++round) {
        auto file = open(dosName("LOG.TXT"), OutputMode::Append);
        ASSERT_NE(file, nullptr) << reason;
        put(*file, "line\n");
        EXPECT_TRUE(file->finish());
    }
    EXPECT_EQ(temp.read("LOG.TXT"), "line\nline\n");
}

TEST_F(OutputFileTest, DevicesGoToTheirPathsAndCommands) {
    setenv("VORLAXEN_LPT3", temp.file("printer").c_str(), 1);
    auto printer = open("lpt3:");
    ASSERT_NE(printer, nullptr) << reason;
    put(*printer, "page");
    EXPECT_TRUE(printer->finish());
    EXPECT_EQ(temp.read("printer"), "page");

    setenv("VORLAXEN_LPT3", ("|tr a-z A-Z >" + temp.file("piped")).c_str(), 1);
    auto command = open("LPT3", OutputMode::Append);
    ASSERT_NE(command, nullptr) << reason;
    put(*command, "page");
    EXPECT_TRUE(command->finish());
    EXPECT_EQ(temp.read("piped"), "PAGE");
    unsetenv("VORLAXEN_LPT3");
}

TEST_F(OutputFileTest, MissingDefaultDeviceIsNotCreated) {
    unsetenv("VORLAXEN_LPT3");
    if (fs::exists("/dev/lp2")) GTEST_SKIP() << "this machine has the port";
    EXPECT_EQ(open("LPT3"), nullptr);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(fs::exists("/dev/lp2"));
}

TEST_F(OutputFileTest, CommandsThatFailSayWhy) {
    struct Case {
        const char* command;
        const char* reason;
    };
    const Case cases[] = {
        {"|sh -c 'exit 4'", "sh failed with status 4"},
        {"|cat >/dev/null; echo 'printer on fire' >&2; exit 1", "printer on fire"},
        {"|cat >/dev/null; kill -9 $$", "cat ended by signal 9"},
    };
    for (const Case& c : cases) {
        setenv("VORLAXEN_LPT3", c.command, 1);
        auto file = open("LPT3");
        ASSERT_NE(file, nullptr) << c.command;
        file->write("x", 1);
        EXPECT_FALSE(file->finish()) << c.command;
        EXPECT_EQ(file->reason(), c.reason);
    }
    unsetenv("VORLAXEN_LPT3");
}

TEST_F(OutputFileTest, OpenFailuresSayWhy) {
    fs::create_directory(temp.file("DIR"));
    chmod(temp.path().c_str(), 0555);
    const bool privileged = access(temp.path().c_str(), W_OK) == 0;  // root writes anyway
    struct Case {
        std::string name;
        OutputMode mode;
        const char* reason;
    };
    const Case cases[] = {
        {dosName("NONE\\OUT.TXT"), OutputMode::Replace, "No such file or directory"},
        {dosName("DIR"), OutputMode::Replace, "Is a directory"},
        {dosName("DIR"), OutputMode::Append, "Is a directory"},
        {"   ", OutputMode::Replace, "No file name given"},
        {"Q:\\OUT.TXT", OutputMode::Replace, "No such drive"},
        {dosName("NEW.TXT"), OutputMode::Replace, privileged ? nullptr : "Permission denied"},
    };
    for (const Case& c : cases) {
        if (c.reason == nullptr) continue;
        EXPECT_EQ(open(c.name, c.mode), nullptr) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
    chmod(temp.path().c_str(), 0755);

    setenv("VORLAXEN_LPT3", "|vx-no-such-command --now", 1);
    EXPECT_EQ(open("LPT3"), nullptr);
    EXPECT_EQ(reason, "Command not found: vx-no-such-command");
    setenv("VORLAXEN_LPT3", "/nonexistent/lp9", 1);
    EXPECT_EQ(open("LPT3"), nullptr);
    EXPECT_EQ(reason, "No such file or directory");
    unsetenv("VORLAXEN_LPT3");
}

TEST_F(OutputFileTest, FileInAReadOnlyDirectoryIsStillWrittenInPlace) {
    temp.write("OUT.TXT", "old");
    chmod(temp.path().c_str(), 0555);
    auto file = open(dosName("OUT.TXT"));
    ASSERT_NE(file, nullptr) << reason;
    put(*file, "new");
    EXPECT_TRUE(file->finish());
    chmod(temp.path().c_str(), 0755);
    EXPECT_EQ(temp.read("OUT.TXT"), "new");
}

}  // namespace
}  // namespace vx::platform
