// Saving the settings with each of its writes made to fail in turn, as a
// full disk or a failing device would: the program ends with the error
// message (a failed write is fatal), the settings file keeps its previous
// contents whole, and no temporary file is left beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace vx {
namespace {

TEST(SettingsWriteFaults, EveryFailedWriteLeavesTheOldSettingsWhole) {
    test::TempDir dir;
    const std::string settings = dir.file("vorlaxen.bif");
    auto save = [&](const char* prefix) {
        return "'" + std::string(VX_BIN_DIR) + "/vx-settings-save' '" + settings + "' '" + prefix + "'";
    };
    ASSERT_EQ(test::runWithWriteFault(save("1,"), 0).status, 0);
    const std::string old = dir.read("vorlaxen.bif");
    ASSERT_FALSE(old.empty());

    test::TempDir counting;
    const long writes = test::writesMadeBy(save("9,"), counting);
    ASSERT_GE(writes, 1);
    ASSERT_EQ(test::runWithWriteFault(save("1,"), 0).status, 0);
    ASSERT_EQ(dir.read("vorlaxen.bif"), old);

    test::forEachWriteFault(save("9,"), writes, [&](const test::ShellResult& run, const test::WriteFault&) {
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("ERROR: Could not write to file"), std::string::npos) << run.out;
        EXPECT_EQ(dir.read("vorlaxen.bif"), old);
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
        EXPECT_EQ(files, 1) << "a temporary file is left beside the settings";
    });
    EXPECT_EQ(test::runWithWriteFault(save("9,"), 0).status, 0);
    EXPECT_NE(dir.read("vorlaxen.bif"), old);
}

}  // namespace
}  // namespace vx
