// vorlaxen-mkdb as a user runs it: bad input names its line and leaves
// nothing behind, --skip-bad builds from the good rows, and the same input
// always gives the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "search/database/database_files.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"
#include "tools/find/database_argument.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::filesIn;

const char kHeader[] =
    "name,house_number,street,street_type,suffix,city,state,zip,area_code,phone,kind,employee_code,"
    "pub_year_code,sic_codes\n";
const char kGoodRow[] = "SMITH JOHN A,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,\n";
const char kGoodBusiness[] = "ACME PLUMBING,40,MAIN,ST,STE 5,SALEM,NY,12345,518,5559876,B,8,5,1711\n";

using test::ShellResult;

// Standard output and standard error together.
ShellResult run(const std::string& command) { return test::runShell(command + " 2>&1"); }

std::string mkdb(const test::TempDir& dir, int format, const std::string& options = "") {
    return std::string(VX_BIN_DIR) + "/vorlaxen-mkdb --format " + std::to_string(format) + " --title Test " + options +
           " " + dir.file("in.csv") + " " + dir.file("DB");
}

struct BadInput {
    const char* label;
    int format;
    std::string csv;
    const char* message;  // what the error output must hold
};

TEST(MkdbCommand, BadInputNamesTheLineAndWritesNothing) {
    const BadInput cases[] = {
        {"missing column", 2,
         std::string(kHeader) + kGoodRow + "SMITH JANE,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5\n",
         "line 3: expected 14 fields, found 13"},
        {"32-character name", 2,
         std::string(kHeader) + "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,\n" +
             kGoodRow,
         "line 2: name is longer than 31 characters"},
        {"business row for format 1", 1, std::string(kHeader) + kGoodRow + kGoodRow + kGoodBusiness,
         "line 4: business listing, but a format-1 database holds residential listings only"},
        {"bad phone", 3, std::string(kHeader) + "TREMBLAY LUC,5,YONGE,RUE,,TORONTO,ON,M5V2T6,416,55512,R,0,4,\n",
         "line 2: phone \"55512\" does not have ten digits (or seven with an area code)"},
        {"wrong header", 2, std::string("name,house,street\n") + kGoodRow,
         "line 1: no column gives the city, state, zip, phone; the header has: name, house, street"},
        {"no input", 2, "", "line 1: the input is empty"},
        {"only a header", 2, kHeader, "no listings to build a database from"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        dir.write("in.csv", c.csv);
        dir.write("DB.zkt", "Old database\r\n2\r\n");  // a database already there stays as it was
        const ShellResult result = run(mkdb(dir, c.format));
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"DB.zkt", "in.csv"}));
        EXPECT_EQ(dir.read("DB.zkt"), "Old database\r\n2\r\n");
    }
}

// A failed read ends the input as the end of the file would; it must be
// told as what it is, not as an empty input.
TEST(MkdbCommand, InputThatCannotBeReadIsNotTakenForAnEmptyOne) {
    test::TempDir dir;
    fs::create_directories(dir.file("in.csv"));
    dir.write("DB.zkt", "Old database\r\n2\r\n");
    const ShellResult result = run(mkdb(dir, 2));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("cannot read " + dir.file("in.csv")), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("the input is empty"), std::string::npos) << result.out;
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"DB.zkt", "in.csv"}));
    EXPECT_EQ(dir.read("DB.zkt"), "Old database\r\n2\r\n");
}

// The files are moved into place only when all of them can be: a directory
// that stands in the way of one is found before anything is moved.
TEST(MkdbCommand, DirectoryInTheWayOfAFileWritesNothing) {
    test::TempDir dir;
    dir.write("in.csv", std::string(kHeader) + kGoodRow + kGoodBusiness);
    dir.write("DB.zkt", "Old database\r\n2\r\n");
    fs::create_directories(dir.file("DB.MF"));
    const ShellResult result = run(mkdb(dir, 2));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("DB.MF: it is a directory"), std::string::npos) << result.out;
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"DB.MF", "DB.zkt", "in.csv"}));
    EXPECT_EQ(dir.read("DB.zkt"), "Old database\r\n2\r\n");
}

// An output directory that cannot take the files is reported before the
// input is read: here the input is a FIFO that nobody writes, so a build
// that opened it first would wait until the timeout ends it (status 124).
TEST(MkdbCommand, AMissingOutputDirectoryIsReportedBeforeTheInputIsRead) {
    test::TempDir dir;
    ASSERT_EQ(test::runShell("mkfifo '" + dir.file("in.csv") + "'").status, 0);
    ShellResult result = run("timeout 20 " + std::string(VX_BIN_DIR) + "/vorlaxen-mkdb --format 2 --title T " +
                             dir.file("in.csv") + " " + dir.file("missing/DB") + " < /dev/null");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("cannot create a work directory in " + dir.file("missing")), std::string::npos)
        << result.out;
}

// The work directory goes beside the output, which here is the current
// directory, named with or without "./".
TEST(MkdbCommand, OutputBaseWithoutDirectoryPartBuildsInTheCurrentDirectory) {
    for (const char* base : {"DB", "./DB"}) {
        SCOPED_TRACE(base);
        test::TempDir dir;
        const std::string inDir =
            "cd '" + dir.path() + "' && " + VX_BIN_DIR + "/vorlaxen-mkdb --format 2 --title Here ";
        dir.write("bad.csv", std::string(kHeader) + kGoodRow + "X,1,MAIN,ST,,SALEM,NY,1234,518,5551234,R,0,5,\n");
        ShellResult result = run(inDir + "bad.csv " + base);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find("line 3: zip must be 5 digits"), std::string::npos) << result.out;
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"bad.csv"}));
        // A failure while writing, after the work directory was made.
        dir.write("in.csv", std::string(kHeader) + kGoodRow + kGoodBusiness);
        result = run(inDir + "--block-size 64 --directory-entry-size 40 in.csv " + base);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find("does not fit the blocks"), std::string::npos) << result.out;
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"bad.csv", "in.csv"}));
        result = run(inDir + "in.csv " + base);
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_EQ(filesIn(dir.path()),
                  (std::vector<std::string>{".DB.current", ".DB.gen-1", "DB.ARE", "DB.BIF", "DB.EMP", "DB.MF", "DB.NIX",
                                            "DB.PIX", "DB.PUB", "DB.SIX", "DB.SLX", "DB.STR", "DB.SUF", "DB.TWN",
                                            "DB.zkt", "bad.csv", "in.csv"}));
    }
}

TEST(MkdbCommand, EveryRejectedRowIsReported) {
    test::TempDir dir;
    dir.write("in.csv", std::string(kHeader) + kGoodRow + "X,1,MAIN,ST,,SALEM,NY,1234,518,5551234,R,0,5,\n" + kGoodRow +
                            "Y,1,MAIN,ST,,SALEM,NY,12345,518,5551234,Q,0,5,\n");
    const ShellResult result = run(mkdb(dir, 2));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("line 3: zip must be 5 digits"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("line 5: kind must be B or R"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("2 rows were rejected; nothing written"), std::string::npos) << result.out;
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"in.csv"}));
}

TEST(MkdbCommand, RowsFarIntoALargeInputAreNamedByTheirLinesInOrder) {
    // Some megabytes of rows, read in pieces and parsed side by side: the
    // rejected rows (one of them longer than a piece) are still reported in
    // input order under their own line numbers, whatever ends the lines,
    // and blank lines still count.
    struct LineEnd {
        const char* label;
        const char* text;
    };
    for (const LineEnd end : {LineEnd{"LF", "\n"}, LineEnd{"CR LF", "\r\n"}, LineEnd{"CR", "\r"}}) {
        SCOPED_TRACE(end.label);
        std::string row = kGoodRow;
        row.replace(row.size() - 1, 1, end.text);
        std::string header = kHeader;
        header.replace(header.size() - 1, 1, end.text);
        std::string csv = header;
        std::vector<std::string> expected;
        constexpr int kRows = 40000;
        for (int line = 2; line <= kRows; ++line) {
            if (line % 9973 == 0) {
                csv += "SMITH JANE,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5" + std::string(end.text);
                expected.push_back("line " + std::to_string(line) + ": expected 14 fields, found 13");
            } else if (line % 7919 == 0) {
                csv += end.text;  // a blank line
            } else if (line == 20000) {
                csv += std::string(600000, 'X') + end.text;  // longer than a piece that is read at once
                expected.push_back("line 20000: expected 14 fields, found 1");
            } else {
                csv += row;
            }
        }
        test::TempDir dir;
        dir.write("in.csv", csv);
        const ShellResult result = run(mkdb(dir, 2, "--skip-bad"));
        EXPECT_EQ(result.status, 0) << result.out;
        std::vector<std::string> reported;
        for (std::size_t at = result.out.find("line "); at != std::string::npos;
             at = result.out.find("line ", at + 1)) {
            reported.push_back(result.out.substr(at, result.out.find('\n', at) - at));
        }
        EXPECT_EQ(reported, expected);
        const std::size_t listings = kRows - 1 - expected.size() - kRows / 7919;
        EXPECT_NE(result.out.find("vorlaxen-mkdb: " + std::to_string(listings) + " listings, "), std::string::npos)
            << result.out;
    }
}

TEST(MkdbCommand, SkipBadBuildsFromTheGoodRowsAndSaysHowManyItSkipped) {
    test::TempDir dir;
    dir.write("in.csv",
              std::string(kHeader) + kGoodRow + "X,1,MAIN,ST,,SALEM,NY,1234,518,5551234,R,0,5,\n" + kGoodBusiness);
    const ShellResult result = run(mkdb(dir, 2, "--skip-bad"));
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("line 3: zip must be 5 digits"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("vorlaxen-mkdb: 2 listings, 13 files, "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(", 1 bad rows skipped"), std::string::npos) << result.out;
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{".DB.current", ".DB.gen-1", "DB.ARE", "DB.BIF", "DB.EMP",
                                                             "DB.MF", "DB.NIX", "DB.PIX", "DB.PUB", "DB.SIX", "DB.SLX",
                                                             "DB.STR", "DB.SUF", "DB.TWN", "DB.zkt", "in.csv"}));
    EXPECT_EQ(dir.read("DB.zkt"), "Test\r\n2\r\n");
}

// One stray quote at the start of line 2 costs line 2 alone: the quoted
// field ends with its line, and the skipped count is the lines lost.
TEST(MkdbCommand, AStrayQuoteCostsOneLine) {
    test::TempDir dir;
    const std::string bin = VX_BIN_DIR;
    ASSERT_EQ(run(bin + "/vorlaxen-gen --count 300 --seed 9 --format 2 > " + dir.file("gen.csv")).status, 0);
    std::string csv = dir.read("gen.csv");
    std::size_t line2 = csv.find('\n') + 1;
    csv.insert(line2, "\"");
    dir.write("in.csv", csv);
    const ShellResult result = run(mkdb(dir, 2, "--skip-bad"));
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("line 2: a quoted field is not closed on its line"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("vorlaxen-mkdb: 299 listings, "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(", 1 bad rows skipped"), std::string::npos) << result.out;
}

TEST(MkdbCommand, SameInputAndOptionsGiveTheSameBytes) {
    test::TempDir dir;
    const std::string bin = VX_BIN_DIR;
    ASSERT_EQ(run(bin + "/vorlaxen-gen --count 3000 --seed 5 --format 3 > " + dir.file("in.csv")).status, 0);
    for (const char* options : {"", "--block-size 256 --blocks-per-chunk 3 --nibble", "--byte-coding"}) {
        SCOPED_TRACE(options);
        fs::create_directories(dir.file("a"));
        fs::create_directories(dir.file("b"));
        for (const char* copy : {"a", "b"}) {
            const std::string command = bin + "/vorlaxen-mkdb --format 3 --title Same " + options + " " +
                                        dir.file("in.csv") + " " + dir.file(std::string(copy) + "/DB");
            ASSERT_EQ(run(command).status, 0);
        }
        const auto names = filesIn(dir.file("a"));
        ASSERT_EQ(names, filesIn(dir.file("b")));
        for (const std::string& name : names) {
            // The generation's directory is read through the plain names.
            if (fs::is_directory(dir.file("a/" + name))) continue;
            EXPECT_EQ(dir.read("a/" + name), dir.read("b/" + name)) << name;
        }
        fs::remove_all(dir.file("a"));
        fs::remove_all(dir.file("b"));
    }
}

// One listing: every table has a single entry, so every index field of the
// stored listing is zero bits wide, and the house number takes no byte.
TEST(MkdbCommand, SingleListingDatabaseOfEachFormat) {
    for (int format = 1; format <= 3; ++format) {
        SCOPED_TRACE(format);
        test::TempDir dir;
        const std::string zip = format == 3 ? "K1A0B1" : "12345";
        dir.write("in.csv", std::string(kHeader) + "SMITH JOHN,,MAIN,,,SALEM,NY," + zip + ",518,5551234,R,0,5,\n");
        const ShellResult result = run(mkdb(dir, format));
        ASSERT_EQ(result.status, 0) << result.out;
        auto catalog = find::findDatabase(dir.file("DB.zkt"));
        ASSERT_TRUE(catalog);
        auto files = DatabaseFiles::open(catalog->basePath, static_cast<DatabaseFormat>(format));
        ASSERT_EQ(files->count(), 1);
        ListingRecord r;
        r.clear();
        ASSERT_TRUE(files->decode(0, r));
        EXPECT_STREQ(r.name, "SMITH JOHN");
        EXPECT_STREQ(r.street, "MAIN");
        EXPECT_STREQ(r.city, "SALEM");
        EXPECT_STREQ(r.zip, zip.c_str());
        EXPECT_STREQ(r.phone, "5185551234");
        EXPECT_EQ(r.houseNumber(), 0u);
        EXPECT_STREQ(r.listingCode, format == 1 ? "" : "R");
    }
}

TEST(MkdbCommand, LayoutThatCannotHoldTheRecordsIsRefused) {
    test::TempDir dir;
    dir.write("in.csv",
              std::string(kHeader) + "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,\n");
    ShellResult result = run(mkdb(dir, 2, "--block-size 32"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("block size must be from 64 to 1048576 bytes"), std::string::npos);
    result = run(mkdb(dir, 2, "--block-size 64 --directory-entry-size 40"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("does not fit the blocks"), std::string::npos) << result.out;
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"in.csv"}));
}

}  // namespace
}  // namespace vx
