// A database rebuilt while a reader has it open: the reader goes on reading
// the build it opened, the files it opens only later included, however
// many rebuilds come meanwhile; the builder keeps that build's files until
// the reader lets go. Plain files that a rebuild turns into a generation
// under a reader are refused, not mixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/platform/drives.h"
#include "search/database/database_files.h"
#include "search/formats/listing_database.h"
#include "search/formats/open_database.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// What a reader reads of a database: every listing, and the telephone
// index's order of them.
std::vector<std::string> everythingRead(DatabaseFiles& files) {
    std::vector<std::string> read;
    for (std::int32_t n = 0; n < files.count(); ++n) {
        ListingRecord r;
        if (!files.decode(n, r)) {
            read.push_back("listing " + std::to_string(n) + " does not decode");
            continue;
        }
        read.push_back(std::string(r.name) + "|" + r.street + "|" + r.city + "|" + r.zip + "|" + r.phone);
    }
    ListingRecord all;
    all.clear();
    all.setRecordNumber(-1);
    for (std::int32_t record : files.phoneIndex()->collectAll(all)) read.push_back(std::to_string(record));
    return read;
}

class OpenedGeneration : public ::testing::Test {
protected:
    void SetUp() override {
        for (int seed : {1, 2}) {
            ASSERT_EQ(test::runShell(std::string(VX_BIN_DIR) + "/vorlaxen-gen --count 300 --seed " +
                                     std::to_string(seed) + " --format 2 > " + csv(seed))
                          .status,
                      0);
        }
    }
    std::string csv(int seed) const { return input_.file(std::to_string(seed) + ".csv"); }
    void build(int seed) const {
        ASSERT_EQ(test::runShell(std::string(VX_BIN_DIR) + "/vorlaxen-mkdb --format 2 --title T " + csv(seed) + " " +
                                 output_.file("DB") + " >/dev/null 2>&1")
                      .status,
                  0);
    }
    std::unique_ptr<DatabaseFiles> open() const {
        return DatabaseFiles::open(platform::dosPathOfHost(output_.file("DB")), DatabaseFormat::ZipCoded);
    }
    int generationsBeside() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(output_.path())) {
            count += entry.path().filename().string().rfind(".DB.gen-", 0) == 0;
        }
        return count;
    }

    TempDir input_;
    TempDir output_;
};

TEST_F(OpenedGeneration, AReaderKeepsItsBuildThroughRebuildsLateOpensIncluded) {
    build(1);
    std::vector<std::string> first;
    {
        auto whole = open();
        ASSERT_TRUE(whole->openEveryFile()) << whole->problem();
        first = everythingRead(*whole);
    }
    // Opened lazily: the information and main files only, so far.
    auto reader = open();
    ASSERT_TRUE(reader->problem().empty()) << reader->problem();
    build(2);
    build(1);
    build(2);
    EXPECT_EQ(generationsBeside(), 2) << "the reader's generation and the current one";
    ASSERT_TRUE(reader->openEveryFile()) << reader->problem();
    EXPECT_EQ(everythingRead(*reader), first);

    // A fresh open reads the newest build; once the old reader lets go, the
    // next build removes its generation.
    auto fresh = open();
    ASSERT_TRUE(fresh->openEveryFile()) << fresh->problem();
    const std::vector<std::string> second = everythingRead(*fresh);
    EXPECT_NE(second, first);
    reader.reset();
    fresh.reset();
    build(1);
    EXPECT_EQ(generationsBeside(), 1);
    auto last = open();
    ASSERT_TRUE(last->openEveryFile()) << last->problem();
    EXPECT_EQ(everythingRead(*last), first);
}

// A rebuild in another format between the reading of the catalog and the
// opening of the files: the generation's own catalog tells, and the open
// is refused rather than the files read by the wrong format.
// Every listing a search of the whole database walks, in its order.
std::vector<std::string> walked(RecordSource& source) {
    ListingRecord query;
    query.clear();
    source.start(&query, SearchKind::Search);
    std::vector<std::string> names;
    ListingRecord r;
    for (bool more = source.first(r); more; more = source.next(r)) {
        names.push_back(std::string(r.name) + "|" + r.street + "|" + r.phone);
    }
    return names;
}

// A count beside the screen reads a second object over the database: it
// must read the build the screen's object holds, not the one a rebuild
// made current since, or the count and the list disagree.
TEST_F(OpenedGeneration, AnotherReadingOfAnOpenDatabaseReadsItsBuild) {
    build(1);
    std::unique_ptr<ListingDatabase> screen = makeListingDatabase(2, platform::dosPathOfHost(output_.file("DB")));
    ASSERT_TRUE(screen->problem().empty()) << screen->problem();
    const std::vector<std::string> first = walked(*screen);
    ASSERT_FALSE(first.empty());
    build(2);
    std::unique_ptr<ListingDatabase> another = screen->openAnother();
    ASSERT_TRUE(another);
    EXPECT_EQ(walked(*another), first);
    EXPECT_EQ(walked(*screen), first);

    std::unique_ptr<ListingDatabase> reopened = makeListingDatabase(2, platform::dosPathOfHost(output_.file("DB")));
    EXPECT_NE(walked(*reopened), first);
}

TEST_F(OpenedGeneration, ARebuildInAnotherFormatSinceTheCatalogWasReadIsRefused) {
    build(1);
    auto files = DatabaseFiles::open(platform::dosPathOfHost(output_.file("DB")), DatabaseFormat::Residential);
    EXPECT_NE(files->problem().find("DB.zkt gives another format: the database was rebuilt; open the database again"),
              std::string::npos)
        << files->problem();
    EXPECT_TRUE(open()->problem().empty());
}

// A database of plain files (an older build, or a copy) that is rebuilt
// under a reader: the files it opens later would be of the new build, so
// they are refused with the reason, and opening again reads the new one.
TEST_F(OpenedGeneration, PlainFilesRebuiltUnderAReaderAreRefusedNotMixed) {
    build(1);
    for (const auto& entry : fs::directory_iterator(output_.path())) {
        if (entry.is_symlink() && fs::is_regular_file(entry.path())) {
            fs::copy_file(entry.path(), entry.path().string() + ".copy");
            fs::rename(entry.path().string() + ".copy", entry.path());
        }
    }
    for (const auto& entry : fs::directory_iterator(output_.path())) {
        if (entry.path().filename().string().front() == '.') fs::remove_all(entry.path());
    }
    auto reader = open();
    ASSERT_TRUE(reader->problem().empty()) << reader->problem();
    build(2);
    EXPECT_FALSE(reader->openEveryFile());
    EXPECT_NE(reader->problem().find("is of a newer build of the database; open the database again"), std::string::npos)
        << reader->problem();

    auto fresh = open();
    EXPECT_TRUE(fresh->openEveryFile()) << fresh->problem();
}

}  // namespace
}  // namespace vx
