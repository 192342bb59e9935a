// A database opens a table or index file only when a search first reads
// it: a search answers whole from a copy that lacks every file it does not
// read, a search that reads a missing file is refused naming it, and the
// file table shows how many files a look-up opens.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/file_table.h"
#include "search/database/file_format.h"
#include "search/formats/open_database.h"
#include "support/fixture_databases.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::Form;

// A copy of the format-2 fixture without the files named.
class PartialCopy {
public:
    explicit PartialCopy(const std::set<std::string>& leftOut) {
        const std::string source = std::string(VX_FIXTURES_DIR) + "/fmt2/FMT2";
        for (const DatabaseFileSpec& file : kTownFiles) {
            if (leftOut.count(file.extension) != 0) continue;
            std::ifstream in(source + file.extension, std::ios::binary);
            folder_.write(std::string("FMT2") + file.extension, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    std::unique_ptr<Format2Database> open() const { return std::make_unique<Format2Database>(basePath()); }
    std::string hostFile(const std::string& extension) const { return folder_.file("FMT2" + extension); }
    std::string basePath() const {
        std::string base = "C:" + folder_.file("FMT2");
        std::replace(base.begin(), base.end(), '/', '\\');
        return base;
    }

private:
    test::TempDir folder_;
};

struct LookUp {
    const char* what;
    ListingRecord query;
    std::set<std::string> unread;  // the files the search never reads
};

std::vector<LookUp> lookUps() {
    return {
        {"name", Form().name("B"), {".ARE", ".PIX", ".NIX", ".SIX"}},
        {"phone", Form().phone("8023110697"), {".NIX", ".SIX"}},
        {"city", Form().city("E"), {".ARE", ".PIX", ".SIX"}},
        {"sic", Form().sic("7"), {".ARE", ".PIX", ".NIX"}},
    };
}

TEST(LazyOpening, ASearchAnswersWithoutTheFilesItDoesNotRead) {
    for (const LookUp& lookUp : lookUps()) {
        const std::vector<ListingRecord> expected = test::deliverAll(*test::openFormat2(), lookUp.query);
        ASSERT_FALSE(expected.empty()) << lookUp.what;
        PartialCopy copy(lookUp.unread);
        std::unique_ptr<Format2Database> database = copy.open();
        EXPECT_EQ(database->problem(), "") << lookUp.what;
        const std::vector<ListingRecord> delivered = test::deliverAll(*database, lookUp.query);
        EXPECT_EQ(test::recordNumbers(delivered), test::recordNumbers(expected)) << lookUp.what;
        EXPECT_EQ(database->endReason(), ScanEnd::EndOfResults) << lookUp.what;
        // The count that an index answers alone reads that index only.
        database->start(&lookUp.query, SearchKind::SearchNamesOnly);
        const std::optional<std::uint64_t> counted = database->countFromIndex();
        if (counted) {
            EXPECT_EQ(*counted, expected.size()) << lookUp.what;
        }
        EXPECT_EQ(database->problem(), "") << lookUp.what;
    }
}

// The file a search leads with, or that its criteria are looked up in, is
// opened when the search starts: missing, it ends the search before any
// listing, Damaged, with the file named.
TEST(LazyOpening, ASearchThatReadsAMissingFileIsRefusedNamingIt) {
    const struct {
        ListingRecord query;
        const char* missing;
    } cases[] = {
        {Form().phone("8023110697"), ".PIX"}, {Form().phone("802"), ".ARE"},        {Form().state("NY"), ".ARE"},
        {Form().city("E"), ".NIX"},           {Form().city("J").sic("72"), ".SIX"}, {Form().name("B"), ".STR"},
        {Form().name("B"), ".TWN"},
    };
    for (const auto& c : cases) {
        PartialCopy copy({c.missing});
        std::unique_ptr<Format2Database> database = copy.open();
        EXPECT_EQ(database->problem(), "") << c.missing;
        database->start(&c.query, SearchKind::Search);
        EXPECT_EQ(database->problem(), std::string("FMT2") + c.missing + " is missing");
        ListingRecord listing;
        listing.clear();
        EXPECT_FALSE(database->first(listing)) << c.missing;
        EXPECT_EQ(database->endReason(), ScanEnd::Damaged) << c.missing;
    }
}

// A telephone look-up the phone index shows to have nothing to deliver
// reads no listing table: it ends EndOfResults in a copy that lacks them.
// One that finds listings is refused naming a missing table, as any other.
// The index runs by area code: a start that stands in the area code before
// the typed one (a number there not below the typed one) still finds it.
TEST(LazyOpening, ALookUpTheIndexShowsEmptyReadsNoTable) {
    const struct {
        const char* phone;
        bool found;
        const char* why;
    } cases[] = {
        {"8022120166", true, "the area code's first number"},
        {"8052000097", true, "the first number after an area code with higher numbers"},
        {"8024690157", false, "between two numbers of the area code"},
        {"8027770246", false, "between two other numbers of the area code"},
        {"8029999999", false, "past the area code's last number"},
        {"2070000000", false, "before the first posting"},
        {"8189999999", false, "past the last posting"},
    };
    const std::set<std::string> tables = {".TWN", ".STR", ".SUF", ".PUB", ".EMP"};
    PartialCopy copy(tables);
    for (const auto& c : cases) {
        const ListingRecord query = Form().phone(c.phone);
        const std::vector<ListingRecord> whole = test::deliverAll(*test::openFormat2(), query);
        EXPECT_EQ(whole.empty(), !c.found) << c.why;
        for (const ListingRecord& listing : whole) EXPECT_STREQ(listing.phone, c.phone) << c.why;

        std::unique_ptr<Format2Database> database = copy.open();
        const std::vector<ListingRecord> delivered = test::deliverAll(*database, query);
        EXPECT_TRUE(delivered.empty()) << c.why;
        EXPECT_EQ(database->endReason(), c.found ? ScanEnd::Damaged : ScanEnd::EndOfResults) << c.why;
        EXPECT_EQ(database->problem().empty(), !c.found) << c.why << ": " << database->problem();
    }
}

// The open call reads the files every search needs, or every file when
// asked to: a database missing a table opens for the look-ups that do not
// read it, and is refused, naming the table, by the open that checks all.
TEST(LazyOpening, TheOpenChecksTheFilesItIsAskedTo) {
    const struct {
        const char* missing;
        OpenCheck check;
        const char* problem;  // empty: the database opens
    } cases[] = {
        {"", OpenCheck::NeededFiles, ""},
        {"", OpenCheck::EveryFile, ""},
        {".STR", OpenCheck::NeededFiles, ""},
        {".STR", OpenCheck::EveryFile, "FMT2.STR is missing"},
        {".SIX", OpenCheck::EveryFile, "FMT2.SIX is missing"},
        {".MF", OpenCheck::NeededFiles, "FMT2.MF is missing"},
        {".BIF", OpenCheck::NeededFiles, "FMT2.BIF is missing"},
        {".BIF", OpenCheck::EveryFile, "FMT2.BIF is missing"},
    };
    for (const auto& c : cases) {
        PartialCopy copy({c.missing});
        std::string problem;
        std::unique_ptr<RecordSource> source = openDatabase(2, copy.basePath(), &problem, c.check);
        EXPECT_EQ(problem, c.problem) << c.missing;
        EXPECT_EQ(source == nullptr, *c.problem != '\0') << c.missing;
    }
}

// A file that is there but that the system refuses to open is not called
// missing: the reason is the system's (here a link that points at itself,
// which refuses every user alike).
TEST(LazyOpening, AFileThatIsThereButRefusedSaysWhy) {
    for (const char* extension : {".BIF", ".STR"}) {
        PartialCopy copy({extension});
        std::filesystem::create_symlink(copy.hostFile(extension), copy.hostFile(extension));
        std::string problem;
        EXPECT_EQ(openDatabase(2, copy.basePath(), &problem, OpenCheck::EveryFile), nullptr);
        EXPECT_EQ(problem, std::string("FMT2") + extension + " cannot be read: " + std::strerror(ELOOP));
    }
}

TEST(LazyOpening, AFileWithoutReadPermissionSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file whatever its permissions";
    PartialCopy copy({});
    std::filesystem::permissions(copy.hostFile(".TWN"), std::filesystem::perms::none);
    std::string problem;
    EXPECT_EQ(openDatabase(2, copy.basePath(), &problem, OpenCheck::EveryFile), nullptr);
    EXPECT_EQ(problem, std::string("FMT2.TWN cannot be read: ") + std::strerror(EACCES));
}

// Opening reads the information and main record files; a telephone
// look-up adds the area-code table, the telephone index and the five tables
// a listing is decoded with; a look-up by name the five tables alone. A
// second look-up opens nothing more.
TEST(LazyOpening, FilesOpenedByALookUp) {
    const struct {
        const char* what;
        ListingRecord query;
        std::uint32_t opened;
    } cases[] = {
        {"phone", Form().phone("8023110697"), 9},
        {"name", Form().name("B"), 7},
    };
    for (const auto& c : cases) {
        const std::uint32_t before = fileOpeningCount();
        std::unique_ptr<Format2Database> database = test::openFormat2();
        EXPECT_EQ(fileOpeningCount() - before, 2u) << c.what;
        ListingRecord listing;
        for (int round = 0; round < 2; ++round) {
            database->start(&c.query, SearchKind::Search);
            listing.clear();
            EXPECT_TRUE(database->first(listing)) << c.what;
            EXPECT_EQ(fileOpeningCount() - before, c.opened) << c.what << " round " << round;
        }
    }
}

}  // namespace
}  // namespace vx
