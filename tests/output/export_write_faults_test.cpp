// Exporting with each of the export's writes made to fail in turn, as a full
// disk or a failing device would: the run reports "Output Failed" with the
// reason, never "Output Complete"; File (Create) leaves the file that was
// there whole, File (Append) keeps what the file held before.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace vx {
namespace {

struct ModeCase {
    const char* mode;
    bool replaces;  // File (Create): the old file stays whole on a failure
};

TEST(ExportWriteFaults, EveryFailedWriteIsReportedAndTheOldFileKept) {
    test::TempDir dir;
    const std::string database = std::string(VX_FIXTURES_DIR) + "/fmt2/FMT2";
    const std::string exported = dir.file("EXPORT.TXT");
    auto exportTo = [&](const char* mode) {
        return "'" + std::string(VX_BIN_DIR) + "/vx-export' '" + database + "' '" + exported + "' " + mode;
    };
    for (const ModeCase& c : {ModeCase{"create", true}, ModeCase{"append", false}}) {
        SCOPED_TRACE(c.mode);
        dir.write("EXPORT.TXT", "what the file held before\r\n");
        const std::string old = dir.read("EXPORT.TXT");
        test::TempDir counting;
        const long writes = test::writesMadeBy(exportTo(c.mode), counting);
        ASSERT_GE(writes, 1);
        test::forEachWriteFault(
            exportTo(c.mode), writes,
            [&](const test::ShellResult& run, const test::WriteFault& fault) {
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_NE(run.out.find("Output Failed"), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("Output Complete"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find(std::strerror(fault.error)), std::string::npos) << run.out;
            const std::string after = dir.read("EXPORT.TXT");
            if (c.replaces) {
                EXPECT_EQ(after, old);
            } else {
                EXPECT_EQ(after.substr(0, old.size()), old);
            }
            int files = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
            EXPECT_EQ(files, 1) << "a temporary file is left beside the export";
            },
            [&] { dir.write("EXPORT.TXT", old); });
        dir.write("EXPORT.TXT", old);
        const test::ShellResult whole = test::runWithWriteFault(exportTo(c.mode), 0);
        EXPECT_NE(whole.out.find("Output Complete"), std::string::npos) << whole.out;
    }
}

}  // namespace
}  // namespace vx
