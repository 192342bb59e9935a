// A rebuild whose switch to the new files fails at each of its steps in
// turn (each rename, symbolic link and fsync), or is killed right there:
// the database is always one build whole, the old one or the new one, as
// its message says, and the next clean build leaves nothing else behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::ShellResult;
using test::TempDir;

class MkdbSwitchFaults : public ::testing::Test {
protected:
    void SetUp() override {
        for (int seed : {1, 2}) {
            ASSERT_EQ(test::runShell(bin_ + "/vorlaxen-gen --count 60 --seed " + std::to_string(seed) +
                                     " --format 2 > " + csv(seed))
                          .status,
                      0);
        }
    }

    std::string csv(int seed) const { return input_.file("in" + std::to_string(seed) + ".csv"); }
    std::string build(int seed) const {
        return "'" + bin_ + "/vorlaxen-mkdb' --format 2 --title Build" + std::to_string(seed) + " '" + csv(seed) +
               "' '" + output_.file("DB") + "'";
    }
    // Under the fault library with no fault, which spares the tests the
    // disk's real flushes.
    bool cleanBuild(int seed) const { return test::runWithWriteFault(build(seed), 0).status == 0; }
    // What our reader finds: its exit status and every listing.
    std::string dump() const {
        const ShellResult result =
            test::runShell("'" + bin_ + "/vorlaxen-find' --dump '" + output_.file("DB") + "' 2>&1");
        return std::to_string(result.status) + "\n" + result.out;
    }
    std::vector<std::string> leftBeside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(output_.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A build of the other seed over the database of seed old, with step n
    // failing: the database is one build whole, the one its message says.
    // Gives the seed that it holds afterwards.
    int checkFaultyBuild(int old, long n, const std::string& fault) {
        const int other = 3 - old;
        const ShellResult run = test::runWithStepFault(build(other), n, fault);
        const std::string after = dump();
        EXPECT_TRUE(after == dumps_[old] || after == dumps_[other]) << "a mix of two builds:\n" << run.out;
        if (fault == "kill") {
            EXPECT_EQ(run.status, 128 + SIGKILL) << run.out;  // the shell's status for a program killed
        } else if (fault == "term") {
            // Stopped before the switch it is undone, after it completed;
            // either way it ends by the signal.
            EXPECT_EQ(run.status, 128 + SIGTERM) << run.out;
        } else if (run.out.find("the database is as it was") != std::string::npos) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(after, dumps_[old]) << run.out;
        } else {
            // Failed after the switch: it says that the new one is in place.
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.out.find("the new database is"), std::string::npos) << run.out;
            EXPECT_EQ(after, dumps_[other]) << run.out;
        }
        return after == dumps_[other] ? other : old;
    }

    // The database as plain files of its own, as older builds and copies of
    // a database are.
    void makePlain() {
        for (const auto& entry : fs::directory_iterator(output_.path())) {
            if (entry.is_symlink() && fs::is_regular_file(entry.path())) {
                const fs::path copy = entry.path().string() + ".copy";
                fs::copy_file(entry.path(), copy);
                fs::rename(copy, entry.path());
            }
        }
        for (const auto& entry : fs::directory_iterator(output_.path())) {
            if (entry.path().filename().string().front() == '.') fs::remove_all(entry.path());
        }
    }

    // Every plain name a link through the current generation.
    void expectEveryNameLinked() {
        for (const std::string& name : leftBeside()) {
            if (name.front() == '.') continue;
            EXPECT_TRUE(fs::is_symlink(output_.file(name))) << name;
            EXPECT_EQ(fs::read_symlink(output_.file(name)).string(), ".DB.current/" + name);
        }
    }

    void expectOnlyTheDatabaseBeside() {
        std::vector<std::string> names = leftBeside();
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], ".DB.current");
        EXPECT_EQ(names[1].substr(0, 8), ".DB.gen-");
        names.erase(names.begin(), names.begin() + 2);
        EXPECT_EQ(names, (std::vector<std::string>{"DB.ARE", "DB.BIF", "DB.EMP", "DB.MF", "DB.NIX", "DB.PIX", "DB.PUB",
                                                   "DB.SIX", "DB.SLX", "DB.STR", "DB.SUF", "DB.TWN", "DB.zkt"}));
        expectEveryNameLinked();
    }

    const std::string bin_ = VX_BIN_DIR;
    TempDir input_;
    TempDir output_;
    std::string dumps_[3];  // of the builds of seeds 1 and 2
};

TEST_F(MkdbSwitchFaults, EveryStepFailedOrKilledLeavesOneBuildWhole) {
    ASSERT_TRUE(cleanBuild(1));
    dumps_[1] = dump();
    const long steps = test::stepsMadeBy(build(2), input_);
    dumps_[2] = dump();
    ASSERT_NE(dumps_[1], dumps_[2]);
    ASSERT_EQ(dumps_[1].substr(0, 2), "0\n");
    // Every file and the directories are flushed, then renamed and linked.
    ASSERT_GT(steps, 15);

    int old = 2;
    for (const std::string fault : {"5", "kill", "term"}) {  // EIO, a kill, a SIGTERM
        for (long n = 1; n <= steps; ++n) {
            SCOPED_TRACE("step " + std::to_string(n) + " of " + std::to_string(steps) + ": " + fault);
            old = checkFaultyBuild(old, n, fault);
        }
    }
    // One clean build tidies whatever the failed and killed ones left.
    ASSERT_TRUE(cleanBuild(1));
    EXPECT_EQ(dump(), dumps_[1]);
    expectOnlyTheDatabaseBeside();
}

// The first rebuild of a database of plain files turns them into links
// once the new generation is current. Stopped half way through that, the
// database still reads whole, and the next build finishes the links even
// when it fails itself.
TEST_F(MkdbSwitchFaults, TheFirstSwitchFromPlainFilesIsFinishedByTheNextBuild) {
    ASSERT_TRUE(cleanBuild(2));
    dumps_[2] = dump();
    ASSERT_TRUE(cleanBuild(1));
    makePlain();
    dumps_[1] = dump();
    ASSERT_NE(dumps_[1], dumps_[2]);
    const long steps = test::stepsMadeBy(build(2), input_);
    ASSERT_GT(steps, 30);  // each plain file is replaced by a link too

    // Killed at each step from the last back to the switch: the steps
    // before it are those of the test above, and undone alike.
    for (long n = steps; n >= 1; --n) {
        SCOPED_TRACE("killed at step " + std::to_string(n) + " of " + std::to_string(steps));
        fs::remove_all(output_.path());
        fs::create_directories(output_.path());
        ASSERT_TRUE(cleanBuild(1));
        makePlain();
        if (checkFaultyBuild(1, n, "kill") == 1) break;  // before the switch
        const ShellResult failing = test::runWithWriteFault(
            "'" + bin_ + "/vorlaxen-mkdb' --format 2 --title X /nonexistent '" + output_.file("DB") + "'", 0);
        EXPECT_EQ(failing.status, 1) << failing.out;
        expectEveryNameLinked();
        EXPECT_EQ(dump(), dumps_[2]);
    }
}

// A file system without symbolic links (FAT) refuses the first link with
// EPERM: the build still ends well, with plain files moved into place one
// by one, and says that they were not switched in one step.
TEST_F(MkdbSwitchFaults, WithoutSymbolicLinksTheFilesArePlainAndTheBuildSaysSo) {
    ASSERT_TRUE(cleanBuild(1));
    dumps_[1] = dump();
    ASSERT_TRUE(cleanBuild(2));
    dumps_[2] = dump();
    fs::remove_all(output_.path());
    fs::create_directories(output_.path());
    for (int seed : {1, 2}) {  // into nothing, then over plain files
        SCOPED_TRACE(seed);
        const ShellResult run = test::runWithStepFault(build(seed), 1, std::to_string(EPERM), "symlink");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("has no symbolic links: the files are replaced one by one, not in one step"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(dump(), dumps_[seed]);
        for (const std::string& name : leftBeside()) {
            EXPECT_NE(name.front(), '.') << name;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(output_.file(name)))) << name;
        }
        EXPECT_EQ(leftBeside().size(), 13u);
    }
}

}  // namespace
}  // namespace vx
