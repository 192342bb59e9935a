#include "search/catalog/database_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/drive_env.h"
#include "support/fake_source.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::DriveEnvironment;
using test::TempDir;

struct Entry {
    std::string title;
    int format;
    std::string basePath;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* out) {
    *out << "{\"" << e.title << "\", " << e.format << ", \"" << e.basePath << "\"}";
}

std::vector<Entry> entriesOf(const DatabaseCatalog& catalog) {
    std::vector<Entry> entries;
    for (int i = 0; i < catalog.count(); ++i) {
        entries.push_back({catalog.title(i), catalog.format(i), catalog.basePath(i)});
    }
    return entries;
}

// Two drives with catalog files, plus one whose directory is missing.
class DatabaseCatalogScan : public testing::Test {
protected:
    DatabaseCatalogScan() {
        d_.write("NY.zkt", "New York business\r\n2\r\n");
        d_.write("ALPHA.zkt", "Alpha residential   \t\r\n1\r\nanything after is ignored\r\n");
        d_.write("ny.BIF", "not a catalog file");
        e_.write("X.zkt", "Ontario\n3\n");
        e_.write("sub/HIDDEN.zkt", "Below the current directory\r\n2\r\n");
    }

    std::string driveMap() const { return "D=" + d_.path() + ";E=" + e_.path() + ";F=" + d_.path() + "/missing"; }

    TempDir d_, e_;
};

TEST_F(DatabaseCatalogScan, SearchesTheListedDrivesInTheirOrder) {
    const Entry alpha{"Alpha residential", 1, "D:ALPHA"};
    const Entry newYork{"New York business", 2, "D:NY"};
    const Entry ontario{"Ontario", 3, "E:X"};
    struct Case {
        std::optional<std::string> useDrive;
        std::vector<Entry> expected;
    };
    for (const Case& c : {Case{"D", {alpha, newYork}}, Case{"ED", {ontario, alpha, newYork}},
                          Case{"fe", {ontario}},                         // F is not ready: skipped
                          Case{"DD", {alpha, newYork, alpha, newYork}},  // duplicates stay
                          Case{"", {}}}) {
        DriveEnvironment env(driveMap(), c.useDrive);
        DatabaseCatalog catalog;
        EXPECT_EQ(catalog.scan(), static_cast<int>(c.expected.size())) << *c.useDrive;
        EXPECT_EQ(entriesOf(catalog), c.expected) << *c.useDrive;
    }
}

TEST_F(DatabaseCatalogScan, ScanStartsAfresh) {
    DriveEnvironment env(driveMap(), std::string("E"));
    DatabaseCatalog catalog;
    EXPECT_EQ(catalog.count(), 0);
    EXPECT_EQ(catalog.scan(), 1);
    e_.write("Y.zkt", "Yukon\r\n3\r\n");
    EXPECT_EQ(catalog.scan(), 2);
    EXPECT_EQ(catalog.title(1), "Yukon");
}

TEST(DatabaseCatalog, OddCatalogFiles) {
    TempDir d;
    d.write("A.zkt", "\r\n2\r\n");  // empty title: the path stands in
    d.write("B.zkt", "Unknown kind\r\n7\r\n");
    d.write("C.zkt", "No format line");
    d.write("D.zkt", "Digits first\r\n12 and more\r\n");
    d.write("E.zkt", "");  // nothing to read: left out
    DriveEnvironment env("D=" + d.path(), std::string("D"));
    DatabaseCatalog catalog;
    catalog.scan();
    EXPECT_EQ(entriesOf(catalog), (std::vector<Entry>{{"D:A.zkt", 2, "D:A"},
                                                      {"Unknown kind", 7, "D:B"},
                                                      {"No format line", 0, "D:C"},
                                                      {"Digits first", 12, "D:D"}}));
    // Formats no database has give no database.
    for (int i = 1; i < catalog.count(); ++i) EXPECT_EQ(catalog.open(i), nullptr) << i;
}

// The demo databases among the data files are listed only when the drives
// hold no database at all.
TEST(DatabaseCatalog, TheFallbackFolderWhenTheDrivesHoldNone) {
    TempDir d, e;
    e.write("demo/DEMO2.zkt", "Demo listings\r\n2\r\n");
    DriveEnvironment env("D=" + d.path() + ";E=" + e.path(), std::string("D"));
    DatabaseCatalog catalog;
    catalog.offerWhenNoneFound("E:\\demo\\");
    EXPECT_EQ(entriesOf(catalog), std::vector<Entry>{}) << "nothing before the first scan";
    EXPECT_EQ(catalog.scan(), 1);
    EXPECT_EQ(entriesOf(catalog), (std::vector<Entry>{{"Demo listings", 2, "E:\\demo\\DEMO2"}}));

    d.write("NY.zkt", "New York business\r\n2\r\n");
    EXPECT_EQ(catalog.scan(), 1);
    EXPECT_EQ(catalog.title(0), "New York business");
}

struct OpenedWith {
    int format = -1;
    std::string basePath;
};
OpenedWith lastOpened;

std::unique_ptr<RecordSource> recordingOpener(std::uint8_t format, std::string basePath, std::string*, OpenCheck) {
    lastOpened = {format, basePath};
    return std::make_unique<test::FakeSource>(std::vector<ListingRecord>{});
}

TEST(DatabaseCatalog, OpenMakesTheDatabaseOfTheEntry) {
    TempDir d;
    d.write("FMT2.zkt", "Sample\r\n2\r\n");
    DriveEnvironment env("D=" + d.path(), std::string("D"));
    DatabaseCatalog catalog(recordingOpener);
    ASSERT_EQ(catalog.scan(), 1);

    EXPECT_NE(catalog.open(0), nullptr);
    EXPECT_EQ(lastOpened.format, 2);
    EXPECT_EQ(lastOpened.basePath, "D:FMT2");

    lastOpened = {};
    for (int outside : {-1, 1, 99}) {
        EXPECT_EQ(catalog.open(outside), nullptr);
        EXPECT_EQ(catalog.title(outside), "");
        EXPECT_EQ(catalog.format(outside), 0);
    }
    EXPECT_EQ(lastOpened.format, -1);
}

}  // namespace
}  // namespace vx
