// vorlaxen-mkdb on the CSV files people bring, as a user runs it: a
// chamber-of-commerce list in Windows characters, a CRM export, each error
// told with its line and nothing written, the summary, the report, and the
// title kept in the screen's characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::filesIn;
using test::ToolResult;

// Runs vorlaxen-mkdb on small CSV files written byte by byte and checks what a user would see.
// Each test writes in.csv into its own temporary directory, calls mkdb() with the output base DB
// beside it, and then looks at the exit status, standard error and the files left. For the builds
// whose rows are checked, csvDump() reads the database back through the find program, so the
// expected text covers both the cleaning of the fields and their storage.
std::string mkdbProgram() { return std::string(VX_BIN_DIR) + "/vorlaxen-mkdb"; }

// The options go between the title and the two paths, so the input and the output base stay the
// last arguments whatever a test adds.
ToolResult mkdb(const test::TempDir& dir, int format, std::vector<std::string> options = {},
                const std::string& title = "Test") {
    std::vector<std::string> arguments = {"--format", std::to_string(format), "--title", title};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(dir.file("in.csv"));
    arguments.push_back(dir.file("DB"));
    return test::runTool(mkdbProgram(), arguments);
}

std::string csvDump(const test::TempDir& dir) {
    const ToolResult result = test::runTool(test::findProgram(), {"--dump", dir.file("DB.zkt"), "--format", "csv"});
    // A failed dump is recorded but does not stop the test; the caller still compares whatever
    // output there was.
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// "(514) 555-1234" style, semicolons, one address column, Windows characters.
const char kChamber[] =
    "Company;Address;City;State;Zip;Telephone;Fax\r\n"
    "Caf\xE9 Ol\xE9;12 Main St, Apt 4;Montr\xE9"
    "al;Quebec;h2x 1y4;(514) 555-1234;\r\n"
    "Boulangerie Ste-Anne;450 Boulevard Saint-Laurent Suite 20;MONTR\xC9"
    "AL;QC;H2Y-1Y4;+1 514 555 9876;x\r\n"
    "\x8C"
    "uvres d'art;7 Rue Jarry;Laval;Qu\xE9"
    "bec;H7N 1A1;514.555.2000;\r\n";

TEST(MkdbAnyCsv, AChamberOfCommerceListInWindowsCharacters) {
    test::TempDir dir;
    // The literals in kChamber are broken after \xE9 and \xC9 where a letter such as a or b
    // follows, since a hex escape would take that letter as one more digit.
    dir.write("in.csv", kChamber);
    const ToolResult result = mkdb(dir, 3, {"--encoding", "cp1252", "--report", dir.file("report.txt")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Headers are matched to fields by meaning, as Company to name and Telephone to phone. Fax
    // fits no field, so its values are dropped, even the x in the second row.
    EXPECT_NE(result.err.find("columns name=Company, address=Address, city=City, state=State, zip=Zip, "
                              "phone=Telephone; ignored: Fax"),
              std::string::npos)
        << result.err;
    // The changed rows are a part of the stored ones, so rows read equals stored plus rejected.
    EXPECT_NE(result.err.find("3 rows read, 3 stored (3 changed: folded, split or normalised), 0 rejected"),
              std::string::npos)
        << result.err;
    // Records are numbered in name order, not input order: CAFE OLE is the first row but record 1,
    // after BOULANGERIE. Phone numbers shrink to ten digits, so "+1 514 555 9876" loses its
    // country code, and postal codes lose their blank or hyphen.
    EXPECT_EQ(csvDump(dir),
              "name,city,state,zip,phone,street,suffix,pubYearCode,listingCode,employeeCode,sicCodes,houseNumber,"
              "recordNumber\r\n"
              "BOULANGERIE STE-ANNE,MONTREAL,QC,H2Y1Y4,5145559876,BOULEVARD SAINT-LAURENT,STE 20,,R,0,,450,0\r\n"
              "CAFE OLE,MONTREAL,QC,H2X1Y4,5145551234,MAIN ST,APT 4,,R,0,,12,1\r\n"
              "OEUVRES D'ART,LAVAL,QC,H7N1A1,5145552000,RUE JARRY,,,R,0,,7,2\r\n");
    const std::string report = dir.read("report.txt");
    EXPECT_NE(report.find("line 2: name \"Café Olé\" -> \"CAFE OLE\"; address \"12 Main St, Apt 4\" -> house_number "
                          "\"12\", street \"MAIN\", street_type \"ST\", suffix \"APT 4\"; city \"Montréal\" -> "
                          "\"MONTREAL\"; state \"Quebec\" -> \"QC\"; zip \"h2x 1y4\" -> \"H2X1Y4\"; phone \"(514) "
                          "555-1234\" -> \"5145551234\"\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("line 4: name \"Œuvres d'art\" -> \"OEUVRES D'ART\""), std::string::npos) << report;
}

TEST(MkdbAnyCsv, ACrmExportWithFirstAndLastNames) {
    test::TempDir dir;
    // The file starts with a UTF-8 byte order mark, which must not become part of the first
    // column's name. The literal is broken after it because the F of First would extend the hex
    // escape.
    dir.write("in.csv",
              "\xEF\xBB\xBF"
              "First Name,Last Name,Company,Street Address,City,State,Postal Code,Phone,Email\n"
              "John,Smith,,40 Elm Drive,Salem,New York,12345-6789,518-555-0100,js@example.com\n"
              ",,Acme Plumbing,9 Oak Ave Ste 5,Salem,NY,12345,518-555-0199,info@example.com\n");
    const ToolResult result = mkdb(dir, 2, {"--quiet"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");  // --quiet: neither the summary nor the columns
    // The last name comes before the first, and the company serves as the name where both are
    // blank. The ZIP code keeps its first five digits, New York becomes NY and Drive becomes DR.
    EXPECT_EQ(csvDump(dir),
              "name,city,state,zip,phone,street,suffix,pubYearCode,listingCode,employeeCode,sicCodes,houseNumber,"
              "recordNumber\r\n"
              "ACME PLUMBING,SALEM,NY,12345,5185550199,OAK AVE,STE 5,4,R,0,,9,0\r\n"
              "SMITH JOHN,SALEM,NY,12345,5185550100,ELM DR,,4,R,0,,40,1\r\n");  // format 2 shows no year as 4
}

// One failing run: options are added to the command line, and message is looked for as a part of
// standard error, so it need not hold the whole text.
struct BadInput {
    const char* label;
    std::string csv;
    std::vector<std::string> options;
    const char* message;  // what standard error must hold
};

TEST(MkdbAnyCsv, EachErrorNamesItsLineAndWritesNothing) {
    const std::string header = "Company,City,State,Zip,Telephone\n";
    const std::string good = "Acme,Salem,NY,12345,518-555-1234\n";
    const BadInput cases[] = {
        {"a required field without a column",
         "Company,City,State,Zip\nAcme,Salem,NY,12345\n",
         {},
         "vorlaxen-mkdb: line 1: no column gives the phone; the header has: Company, City, State, Zip"},
        {"not UTF-8, no --encoding",
         header + good + "Caf\xE9,Salem,NY,12345,518-555-1234\n" + good,
         {},
         "vorlaxen-mkdb: line 3: the input is not UTF-8 (the name holds the byte 0xE9); if the file is in Windows "
         "or Latin-1 characters, give --encoding cp1252 (or --encoding latin1); nothing written"},
        {"not UTF-8 in the header",
         "Soci\xE9t\xE9,City,State,Zip,Telephone\n" + good,
         {},
         "vorlaxen-mkdb: line 1: the header is not UTF-8; if the file is in Windows or Latin-1 characters, give "
         "--encoding cp1252"},
        {"a character that cannot be stored",
         header + good + "Acme™,Salem,NY,12345,518-555-1234\n",
         {},
         "vorlaxen-mkdb: line 3: name \"Acme™\" holds '™' (U+2122), a character that cannot be stored"},
        {"a bad telephone number",
         header + good + good + "Acme,Salem,NY,12345,555-1234\n",
         {},
         "vorlaxen-mkdb: line 4: phone \"555-1234\" has seven digits and no area code"},
        {"an unknown field in --columns",
         header + good,
         {"--columns", "colour=Company"},
         "no field is called \"colour\""},
        {"a header --columns does not find",
         header + good,
         {"--columns", "name=Firm"},
         "--columns names \"Firm\", but the header has no such column"},
        {"an unknown character set",
         header + good,
         {"--encoding", "ebcdic"},
         "--encoding must be utf8, latin1 or cp1252"},
        {"an unknown delimiter", header + good, {"--delimiter", ":"}, "--delimiter must be , ; | or tab"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        dir.write("in.csv", c.csv);
        dir.write("DB.zkt", "Old database\r\n2\r\n");  // a database already there stays as it was
        const ToolResult result = mkdb(dir, 2, c.options);
        // Only failure is asked for, not a certain status, since the cases mix bad rows with bad
        // option values.
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The list is exact, so a work file or a partly built database left behind fails the test
        // too.
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"DB.zkt", "in.csv"}));
        EXPECT_EQ(dir.read("DB.zkt"), "Old database\r\n2\r\n");
    }
}

TEST(MkdbAnyCsv, SkipBadBuildsTheRestAndTheReportSaysWhy) {
    test::TempDir dir;
    dir.write("in.csv",
              "Company;Address;City;State;Zip;Telephone\n"
              "ACME;12 MAIN ST;SALEM;NY;12345;5185551234\n"
              "Bad Phone;1 Elm St;Salem;NY;12345;555-12\n"
              "Москва;1 Elm St;Salem;NY;12345;5185559999\n");
    // With --skip-bad, rejected rows do not make the run fail: the status is 0 although two of
    // three rows are lost.
    const ToolResult result = mkdb(dir, 2, {"--skip-bad", "--report", dir.file("report.txt")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("3 rows read, 1 stored (1 changed: folded, split or normalised), 2 rejected"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(dir.read("report.txt"),
              "line 2: address \"12 MAIN ST\" -> house_number \"12\", street \"MAIN\", street_type \"ST\", suffix "
              "\"\"\n"
              "line 3: rejected: phone \"555-12\" does not have ten digits (or seven with an area code)\n"
              "line 4: rejected: name \"Москва\" holds 'М' (U+041C), a character that cannot be stored\n");
}

TEST(MkdbAnyCsv, TheTitleIsStoredInTheScreensCharacters) {
    const std::string rows = "Company,City,State,Zip,Telephone\nAcme,Salem,NY,12345,518-555-1234\n";
    struct Case {
        const char* title;
        const char* stored;  // the catalog's first line; empty: refused
        const char* error;
    } cases[] = {
        {"Montréal listings",
         "Montr\x82"
         "al listings",
         ""},
        {"Ærø Ünïon Ñ", "\x92ro \x9An\x8Bon \xA5", ""},  // code page 437 has all but ø
        {"Łódź Świętokrzyskie",
         "L\xA2"
         "dz Swietokrzyskie",
         ""},  // folded, small letters kept small
        {"Listings ™", "", "the title holds '™' (U+2122), which the screen cannot show"},
        {"Bad \xE9 bytes", "", "the title is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        test::TempDir dir;
        dir.write("in.csv", rows);
        const ToolResult result = mkdb(dir, 2, {"--quiet"}, c.title);
        // The error text selects the branch: a case with one must be refused, a case without one
        // must build.
        if (*c.error != '\0') {
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
            // No database was there before, so a refused title must leave no catalog at all.
            EXPECT_FALSE(fs::exists(dir.file("DB.zkt")));
            continue;
        }
        ASSERT_EQ(result.status, 0) << result.err;
        // The catalog is the title, then the format number, each ended by CR LF. In code page 437
        // é is the single byte 0x82, so the two UTF-8 bytes typed become one.
        EXPECT_EQ(dir.read("DB.zkt"), std::string(c.stored) + "\r\n2\r\n");
        // vorlaxen-find --title takes the title as typed.
        const ToolResult found = test::runTool(test::findProgram(), {"--title", c.title, "--name", "ACME"}, dir.path());
        EXPECT_EQ(found.status, 0) << found.err;
        EXPECT_NE(found.out.find("ACME"), std::string::npos) << found.out;
    }
}

}  // namespace
}  // namespace vx
