#include "base/logical_names.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

#include "base/platform/drives.h"
#include "support/drive_env.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::DriveEnvironment;
using test::TempDir;

TEST(LogicalNames, UseDrivesDefaultsToCThroughZ) {
    DriveEnvironment plain(std::nullopt, std::nullopt);
    EXPECT_EQ(useDrives(), "CDEFGHIJKLMNOPQRSTUVWXYZ");
    DriveEnvironment listed(std::nullopt, std::string("ed"));
    EXPECT_EQ(useDrives(), "ED");
}

TEST(LogicalNames, LabelsFromTheDriveMap) {
    TempDir d, e, f;
    DriveEnvironment env(
        "D=" + d.path() + "|DATADISC1;E=" + e.path() + "|DATADISC.K1;F=" + f.path() + ";G=" + d.path() + "/missing",
        std::string("CDEFG"));
    EXPECT_EQ(driveLabel('d'), "DATADISC1");
    EXPECT_EQ(driveLabel('E'), "DATADISCK1");  // the dot of an 8.3 label is dropped
    EXPECT_EQ(driveLabel('F'), "_DRIVE_F");    // a drive without a label
    EXPECT_EQ(driveLabel('G'), std::nullopt);  // directory missing: not ready
    EXPECT_EQ(driveLabel('H'), std::nullopt);  // not mapped: no such drive
    if (platform::readVolumeLabel('C').status == platform::LabelStatus::NoLabel) {
        EXPECT_EQ(makeLogicalName("C:\\PROG\\X.ASC"), "_DRIVE_C:/PROG/X.ASC");
    }
}

TEST(LogicalNames, MakeAndResolve) {
    TempDir d;
    d.write("DATA/AREA.BIF", "x");
    DriveEnvironment env("D=" + d.path() + "|DATADISC1", std::string("CD"));
    EXPECT_EQ(makeLogicalName("D:\\DATA\\AREA.BIF"), "DATADISC1:/DATA/AREA.BIF");
    EXPECT_EQ(makeLogicalName("d:data\\x\\..\\AREA.BIF"), "DATADISC1:/data/AREA.BIF");
    EXPECT_EQ(resolveLogicalName("DATADISC1:/DATA/AREA.BIF"), "D:\\DATA\\AREA.BIF");
    EXPECT_EQ(resolveLogicalName("datadisc1:/A.ASC"), "D:\\A.ASC");  // labels ignore case
    EXPECT_EQ(resolveLogicalName("NODISC:/A.ASC"), std::nullopt);
    EXPECT_EQ(resolveLogicalName("no colon"), std::nullopt);
    EXPECT_EQ(makeLogicalName("Q:\\X"), std::nullopt);
    EXPECT_EQ(makeLogicalName(""), std::nullopt);
    // A host path is a path on drive C, however long.
    std::string deep = d.path();
    for (int i = 0; i < 30; ++i) deep += "/a_rather_long_directory_name";
    std::optional<std::string> name = makeLogicalName(deep + "/f.bif");
    ASSERT_TRUE(name.has_value());
    EXPECT_GT(name->size(), 800u);
    EXPECT_EQ(name->substr(name->size() - 6), "/f.bif");
}

TEST(LogicalNames, DriveOutsideUseDrivesIsTriedAfterTheListedOnes) {
    TempDir d, e;
    DriveEnvironment env("D=" + d.path() + "|OUTSIDE;E=" + e.path() + "|LISTED", std::string("E"));
    std::optional<std::string> name = makeLogicalName("D:\\X.BIF");
    EXPECT_EQ(name, "OUTSIDE:/X.BIF");
    EXPECT_EQ(resolveLogicalName(*name), "D:\\X.BIF");
    EXPECT_EQ(findDriveByLabel("LISTED"), 'E');
    EXPECT_EQ(findDriveByLabel("NOWHERE"), std::nullopt);
}

TEST(LogicalNames, DiscFoundUnderItsNewLetterInTheNextRun) {
    TempDir disc;
    disc.write("X.BIF", "x");
    std::optional<std::string> name;
    {
        DriveEnvironment firstRun("D=" + disc.path() + "|MOVER", std::string("DE"));
        name = makeLogicalName("D:\\X.BIF");
        EXPECT_EQ(resolveLogicalName(*name), "D:\\X.BIF");
    }
    DriveEnvironment secondRun("E=" + disc.path() + "|MOVER", std::string("DE"));
    EXPECT_EQ(resolveLogicalName(*name), "E:\\X.BIF");
}

TEST(LogicalNames, CacheIsTrustedUntilASearchMisses) {
    TempDir disc;
    DriveEnvironment env("D=" + disc.path() + "|MOVER", std::string("DE"));
    ASSERT_EQ(makeLogicalName("D:\\X.BIF"), "MOVER:/X.BIF");
    // The disc moves to E during the run.
    DriveEnvironment::set("VORLAXEN_DRIVES", "E=" + disc.path() + "|MOVER");
    platform::loadDriveMap();
    EXPECT_EQ(resolveLogicalName("MOVER:/X.BIF"), "D:\\X.BIF");
    EXPECT_EQ(findDriveByLabel("SOMETHING_ELSE"), std::nullopt);  // the miss reads every drive
    EXPECT_EQ(resolveLogicalName("MOVER:/X.BIF"), "E:\\X.BIF");
}

TEST(LogicalNames, DriveHoldingAnotherDiscIsFoundByItsNewLabel) {
    TempDir first, second;
    DriveEnvironment env("D=" + first.path() + "|FIRST", std::string("D"));
    ASSERT_EQ(driveLabel('D'), "FIRST");
    DriveEnvironment::set("VORLAXEN_DRIVES", "D=" + second.path() + "|SECOND");
    platform::loadDriveMap();
    EXPECT_EQ(findDriveByLabel("second"), 'D');
    EXPECT_EQ(findDriveByLabel("FIRST"), std::nullopt);
}

TEST(LogicalNames, FirstDriveInTheListCarryingTheLabelWins) {
    TempDir a, b;
    DriveEnvironment env("D=" + a.path() + "|TWIN;E=" + b.path() + "|TWIN", std::string("ED"));
    EXPECT_EQ(findDriveByLabel("twin"), 'E');
}

TEST(DateStamp, CountsEveryMonthAsThirtyOneDays) {
    EXPECT_EQ(dateStampOf(1996, 3, 15), 742588);
    EXPECT_EQ(dateStampOf(1996, 1, 1), 372 * 1996);
    EXPECT_LT(dateStampOf(1995, 12, 31), dateStampOf(1996, 1, 1));
    EXPECT_NEAR(dateStampOf(1996, 3, 15) - dateStampOf(1995, 10, 15), 155, 1);
}

TEST(DateStamp, OfAFileAndOfToday) {
    TempDir d;
    d.write("DB.MF", "x");
    std::tm local{};
    local.tm_year = 96;
    local.tm_mon = 2;
    local.tm_mday = 15;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    utimbuf times{std::mktime(&local), std::mktime(&local)};
    utime(d.file("DB.MF").c_str(), &times);
    std::string name = *makeLogicalName(d.file("db.mf"));
    EXPECT_EQ(dateStamp(&name), 742588);
    std::string missing = *makeLogicalName(d.file("none.mf"));
    EXPECT_EQ(dateStamp(&missing), 0);

    std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    EXPECT_EQ(dateStamp(), dateStampOf(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday));
}

}  // namespace
}  // namespace vx
