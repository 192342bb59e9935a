// A failed build removes its work directory even when another thread of
// the build makes a scratch file after the directory was first emptied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "tools/mkdb/staging_directory.h"

namespace vx {
namespace {

TEST(MkdbStagingDirectory, AScratchFileMadeWhileTheBuildFailsIsRemovedToo) {
    test::TempDir dir;
    {
        mkdb::StagingDirectory staging(dir.file("DB"));
        const std::string early = staging.scratchPath();
        const std::string late = staging.scratchPath();
        std::ofstream(early) << "run";
        // The failing thread empties the directory; a sort on another
        // thread, handed its name before, makes its file only now.
        staging.removeScratchFiles();
        std::ofstream(late) << "run";
        ASSERT_TRUE(std::filesystem::exists(late));
        staging.discard();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace vx
