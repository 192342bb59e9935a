#include "shell/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/platform/drives.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::string dosFolder(const fs::path& host) { return platform::dosPathOfHost(host.string()) + "\\"; }

TEST(DataDirectory, AnInstallsShareDirectoryElseBesideTheProgram) {
    test::TempDir root;
    const fs::path prefix = fs::path(root.path()) / "prefix";
    fs::create_directories(prefix / "bin");
    const std::string bin = dosFolder(prefix / "bin");

    // The build tree: nothing at ../share/vorlaxen, the data lie beside.
    DataDirectory data = dataDirectoryOf(bin, "../share/vorlaxen");
    EXPECT_EQ(data.path, bin);
    EXPECT_FALSE(data.installed);

    fs::create_directories(prefix / "share" / "vorlaxen");
    data = dataDirectoryOf(bin, "../share/vorlaxen");
    EXPECT_EQ(data.path, dosFolder(prefix / "share" / "vorlaxen"));
    EXPECT_TRUE(data.installed);

    // A layout without a separate data directory, and no program directory.
    EXPECT_FALSE(dataDirectoryOf(bin, "").installed);
    EXPECT_EQ(dataDirectoryOf("", "../share/vorlaxen").path, "");
}

}  // namespace
}  // namespace vx
