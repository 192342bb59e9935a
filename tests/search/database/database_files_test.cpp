/*
 * Checks opened databases against the dumps that sit beside the fixtures. A fixture is opened
 * through DatabaseFiles, its records are decoded one at a time into a ListingRecord, and dumpLine
 * turns the result back into the text that readDump delivers, so one string comparison covers
 * twelve fields. The decoding test repeats this for four ways of holding the tables. The other
 * tests cover which tables a format has, missing files, record numbers out of range and listings
 * cut short.
 */
#include "search/database/database_files.h"

#include <gtest/gtest.h>

#include <string>

#include "base/platform/drives.h"
#include "support/fixture_databases.h"

namespace vx {
namespace {

// The Delimited ASCII line of a decoded listing, as the fixtures spell it
// (the layout itself lives with the output; here only what the row needs).
std::string dumpLine(const ListingRecord& r) {
    // Indexed by the employee digit, so the order matters: '3' gives "100-499". Texts other than
    // the empty one are padded to seven characters, and the comparison with the dump includes
    // those blanks.
    static const char* const kSizes[] = {"",        "1000+  ", "500-999", "100-499", "50-99  ",
                                         "20-49  ", "10-19  ", "6-9    ", "1-5    ", "Unknown"};
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    int year = 0;
    // Digits from '8' up count from 1980, lower ones from 1990: '9' gives 1989, '0' gives 1990 and
    // '7' gives 1997. A code that is no digit leaves the year 0, printed as "0" and not as an
    // empty field.
    if (digit(r.pubYearCode[0]))
        year = r.pubYearCode[0] >= '8' ? 1980 + r.pubYearCode[0] - '0' : 1990 + r.pubYearCode[0] - '0';
    std::string house = r.houseNumber() != 0 ? std::to_string(r.houseNumber()) : "";
    std::string size = digit(r.employeeCode[0]) ? kSizes[r.employeeCode[0] - '0'] : "";
    std::string fields[] = {r.name,  house,     r.street, r.suffix,      r.city,
                            r.state, r.zip,     r.phone,  r.listingCode, std::to_string(year),
                            size,    r.sicCodes};
    std::string line;
    // Even an empty field adds two quotes, so line is empty just before the first field and the
    // comma goes in front of the later ones.
    for (const std::string& f : fields) line += (line.empty() ? "\"" : ",\"") + f + "\"";
    return line;
}

struct HoldingCase {
    const char* name;
    TableHolding holding;
};

class FixtureDecoding : public testing::TestWithParam<HoldingCase> {};

// The case name ends the test name, where GoogleTest takes letters, digits and underscores but no
// blanks.
INSTANTIATE_TEST_SUITE_P(Holdings, FixtureDecoding,
                         testing::Values(HoldingCase{"ByFreeMemory", TableHolding::ByFreeMemory},
                                         HoldingCase{"Whole", TableHolding::Whole},
                                         HoldingCase{"MemoryFile", TableHolding::MemoryFile},
                                         HoldingCase{"Disk", TableHolding::Disk}),
                         [](const testing::TestParamInfo<HoldingCase>& info) { return std::string(info.param.name); });

// Every record of every fixture database decodes to exactly its dump row.
TEST_P(FixtureDecoding, EveryRecordGivesItsDumpRow) {
    for (const test::FixtureDatabase& db : test::fixtureDatabases()) {
        std::vector<test::DumpRow> rows = test::readDump(db);
        // readDump returns no rows when it cannot open its file; without this check an empty
        // database would then pass.
        ASSERT_FALSE(rows.empty()) << db.folder;
        auto files = DatabaseFiles::open(platform::dosPathOfHost(test::fixtureBase(db)), db.format, GetParam().holding);
        ASSERT_EQ(files->count(), static_cast<std::int32_t>(rows.size())) << db.folder;
        for (const test::DumpRow& row : rows) {
            ListingRecord r;
            // Junk in the record shows up any compared field, terminator or flag that decode
            // leaves unwritten.
            std::memset(&r, 0x55, sizeof r);
            ASSERT_TRUE(files->decode(row.recordNumber, r)) << db.folder << " " << row.recordNumber;
            EXPECT_EQ(dumpLine(r), row.line) << db.folder << " " << row.recordNumber;
            EXPECT_EQ(r.recordNumber(), row.recordNumber);
            EXPECT_EQ(r.valid, 1);
        }
    }
}

TEST(DatabaseFiles, FilesAndTablesOfEachFormat) {
    for (const test::FixtureDatabase& db : test::fixtureDatabases()) {
        auto files = DatabaseFiles::open(platform::dosPathOfHost(test::fixtureBase(db)), db.format);
        // Both formats with towns use six shared tables and three indexes, while Residential has
        // the address table instead. A table of the wrong kind must be null, not merely empty.
        bool towns = db.format != DatabaseFormat::Residential;
        EXPECT_EQ(files->addresses() != nullptr, !towns) << db.folder;
        for (StringTable* table : {files->areaCodes(), files->towns(), files->streets(), files->streetTypes(),
                                   files->publications(), files->employees()}) {
            EXPECT_EQ(table != nullptr, towns) << db.folder;
        }
        EXPECT_EQ(files->phoneIndex() != nullptr, towns);
        EXPECT_EQ(files->addressIndex() != nullptr, towns);
        EXPECT_EQ(files->sicIndex() != nullptr, towns);
        EXPECT_EQ(files->format(), db.format);
        EXPECT_GT(files->dateStamp(), 372 * 2000);
    }
}

TEST(DatabaseFiles, MissingFilesMakeAnEmptyDatabase) {
    std::string base = std::string(VX_FIXTURES_DIR) + "/NO_SUCH_DATABASE";
    for (DatabaseFormat format : {DatabaseFormat::Residential, DatabaseFormat::ZipCoded, DatabaseFormat::PostalCoded}) {
        auto files = DatabaseFiles::open(platform::dosPathOfHost(base), format);
        // open still hands back a usable object when nothing is there: it counts no records,
        // refuses record 0 and leaves valid at 0.
        EXPECT_EQ(files->count(), 0);
        ListingRecord r;
        r.clear();
        EXPECT_FALSE(files->decode(0, r));
        EXPECT_EQ(r.valid, 0);
        // The message names the file by the last part of the base path, without its folder.
        EXPECT_EQ(files->problem(), "NO_SUCH_DATABASE.BIF is missing");
    }
}

TEST(DatabaseFiles, WholeFixturesHaveNoProblem) {
    for (const test::FixtureDatabase& db : test::fixtureDatabases()) {
        auto files = DatabaseFiles::open(platform::dosPathOfHost(test::fixtureBase(db)), db.format);
        EXPECT_EQ(files->problem(), "") << db.folder;
    }
}

TEST(DatabaseFiles, RecordsOutsideTheFileDoNotDecode) {
    const test::FixtureDatabase& db = test::fixtureDatabases()[1];
    auto files = DatabaseFiles::open(platform::dosPathOfHost(test::fixtureBase(db)), db.format);
    ListingRecord r;
    r.clear();
    EXPECT_FALSE(files->decode(-1, r));
    // Valid record numbers run from 0 to count() - 1, so count() itself is the first one refused.
    EXPECT_FALSE(files->decode(files->count(), r));
    EXPECT_TRUE(files->decode(files->count() - 1, r));
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Every cut of every stored listing of the fixtures, each in a buffer of its
// own size, so a read past the end shows under the address sanitizer.
TEST(DatabaseFiles, CutListingsNeverReadPastTheirEnd) {
    for (const test::FixtureDatabase& db : test::fixtureDatabases()) {
        auto files = DatabaseFiles::open(platform::dosPathOfHost(test::fixtureBase(db)), db.format);
        int whole = 0;
        for (std::int32_t n = 0; n < files->count(); n += 3) {
            // read returns the record number on success, and record() then gives the bytes of that
            // listing.
            ASSERT_EQ(files->mainFile().read(n), n);
            std::span<const unsigned char> stored = files->mainFile().record();
            std::vector<unsigned char> copy(stored.begin(), stored.end());
            for (std::size_t cut = 0; cut <= copy.size(); ++cut) {
                std::vector<unsigned char> piece(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(cut));
                ListingRecord r;
                r.clear();
                // decode stands on the left so that it runs for each cut. Results of shorter cuts
                // are ignored; the full length has to decode.
                if (files->codec().decode(piece, r) && cut == copy.size()) ++whole;
            }
        }
        // The loop takes every third record, which rounds up: 10 records give 0, 3, 6 and 9, and
        // (10 + 2) / 3 is 4.
        EXPECT_EQ(whole, (files->count() + 2) / 3) << db.folder;
    }
}

}  // namespace
}  // namespace vx
