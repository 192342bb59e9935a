#include "base/data_files.h"

#include <gtest/gtest.h>

#include "base/platform/drives.h"
#include "support/temp_dir.h"

namespace vx::test {
namespace {

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override { forgetMissingDataFiles(); }
    void TearDown() override { forgetMissingDataFiles(); }

    std::string dosPath(const std::string& name) const { return platform::dosPathOfHost(temp.file(name)); }

    test::TempDir temp;
};

TEST_F(DataFiles, AFileThatIsThereIsReadAsItIs) {
    temp.write("help.txt", "two\nlines\n");
    std::unique_ptr<ByteStream> stream = openDataFile(dosPath("help.txt"), 4096);
    ASSERT_EQ(stream->length(), 10u);
    char line[16];
    EXPECT_STREQ(stream->readLine(line, sizeof line), "two");
    EXPECT_TRUE(missingDataFiles().empty());
}

TEST_F(DataFiles, AMissingFileReadsAsEmptyAndIsNamedOnce) {
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<ByteStream> stream = openDataFile(dosPath("gone.asc"), 4096);
        EXPECT_EQ(stream->length(), 0u);
        EXPECT_TRUE(stream->atEnd());
    }
    openDataFile(dosPath("other.hlp"), 4096);
    EXPECT_EQ(missingDataFiles(), (std::vector<std::string>{temp.file("gone.asc"), temp.file("other.hlp")}));
}

TEST_F(DataFiles, AnUnusablePathIsNamedAsGiven) {
    openDataFile("", 4096);
    openDataFile("1:\\nowhere\\state.asc", 4096);
    EXPECT_EQ(missingDataFiles(), (std::vector<std::string>{"", "1:\\nowhere\\state.asc"}));
}

TEST_F(DataFiles, TheReportIsOneLineWrittenOnce) {
    testing::internal::CaptureStderr();
    reportMissingDataFiles();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    openDataFile(dosPath("state.asc"), 4096);
    openDataFile(dosPath("vorlaxen.hlp"), 4096);
    testing::internal::CaptureStderr();
    reportMissingDataFiles();
    reportMissingDataFiles();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vorlaxen: data files missing, the install is incomplete: " + temp.file("state.asc") + " " +
                  temp.file("vorlaxen.hlp") + "\n");
    EXPECT_TRUE(missingDataFiles().empty());
}

}  // namespace
}  // namespace vx::test
