// The built vorlaxen-find as a user runs it: usage, exit statuses, every
// output layout, counting, limits, and picking a database by its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/layouts/delimited_ascii.h"
#include "output/layouts/fixed_length.h"
#include "output/layouts/galley.h"
#include "output/layouts/mailing_label.h"
#include "output/layouts/script_formats.h"
#include "search/formats/format2_database.h"
#include "search/query/search_form.h"
#include "support/damaged_copy.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"
#include "tools/find/database_argument.h"

namespace vx {
namespace {

using test::findProgram;
using test::fixturesDirectory;
using test::runTool;
using test::ToolResult;

// The catalog file of the whole format 2 fixture. Tests that need an undamaged database name it
// through this path, on the command line and in findDatabase() alike.
const std::string kFormat2 = fixturesDirectory() + "/fmt2/FMT2.zkt";

// Leaving the directory empty suits searches that name their database with --db. The title test
// passes one, because its result depends on the directory the tool runs in.
ToolResult runFindTool(std::vector<std::string> arguments, const std::string& directory = "") {
    return runTool(findProgram(), arguments, directory);
}

// Each option is looked for as plain text anywhere in the usage, so its wording and order may
// change freely, but a dropped option fails here under its own name.
TEST(VorlaxenFind, HelpNamesEveryOption) {
    ToolResult run = runFindTool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* option :
         {"--db", "--title", "--name", "--city", "--state", "--address", "--zip", "--phone", "--limit", "--sic",
          "--browse", "--from", "--format", "--count", "--max", "--dump", "--help"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

// Status 0 means listings were delivered, 1 that the search ran and delivered none, and 2 that the
// arguments or the database were refused. The status follows what is delivered, not what matches:
// BOYD with --max 0 gives 1 although BOYD alone gives 0, and so does a browse told to begin at
// 999.
TEST(VorlaxenFind, ExitStatusLikeGrep) {
    // The two catalogs fail at different stages. ODD.zkt carries format number 7, which is refused
    // as unknown. BARE.zkt carries the known number 2, so the refusal comes from the database
    // files and names BARE.BIF. BARE is also passed without its extension, which must still lead
    // to the catalog.
    test::TempDir scratch;
    scratch.write("ODD.zkt", "A database of another kind\r\n7\r\n");
    scratch.write("BARE.zkt", "A catalog without its database files\r\n2\r\n");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;  // part of standard error; empty: none expected
    } cases[] = {
        {{"--db", kFormat2, "--name", "BOYD"}, 0, ""},
        {{"--db", kFormat2, "--name", "boyd"}, 0, ""},  // upper-cased as the form does
        {{"--db", kFormat2, "--name", "ZZZZQX"}, 1, ""},
        {{"--db", kFormat2, "--name", "BOYD", "--limit", "Business", "--format", "JSON"}, 0, ""},
        {{"--db", kFormat2, "--name", "BOYD", "--max", "0"}, 1, ""},
        {{"--db", kFormat2, "--name", "BOYD", "--browse", "street", "--from", "999"}, 1, ""},
        {{"--db", kFormat2, "--limit", "some"}, 2, "--limit takes all, business or residential"},
        {{"--db", kFormat2, "--format", "pdf"}, 2, "--format takes delimited, galley, label, card, fixed, csv or json"},
        {{"--db", kFormat2, "--browse", "town"}, 2, "--browse takes street, phone or name"},
        {{"--db", kFormat2, "--from", "0"}, 2, "--from takes"},
        {{"--db", kFormat2, "--max", "many"}, 2, "--max takes"},
        {{"--db", kFormat2, "--phone", "212*555"}, 2, "--phone"},
        {{"--db", kFormat2, "--state", "N1"}, 2, "--state"},
        {{"--db", kFormat2, "--name"}, 2, "--name needs a value"},
        {{"--db", kFormat2, "--colour", "red"}, 2, "unknown argument"},
        {{"--name", "BOYD"}, 2, "no action given"},
        {{"--db", kFormat2, "--title", "FORMAT"}, 2, "--title is for use without --db"},
        {{"--db", kFormat2, "--name", "BOYD", "--from", "2"}, 2, "--from goes with --browse"},
        {{"--db", kFormat2, "--db", kFormat2, "--db", kFormat2, "--db", kFormat2, "--db", kFormat2, "--db", kFormat2},
         2,
         "at most five"},
        {{"--db", scratch.file("MISSING")}, 2, "no such database"},
        {{"--db", scratch.file("ODD.zkt")}, 2, "unknown database format 7"},
        {{"--db", scratch.file("BARE"), "--city", "ERIE"}, 2, "BARE.BIF is missing"},
        {{"--title", "no title has this"}, 2, "no database title contains"},
    };
    // The arguments are joined into one string because the rows have no names; without it a
    // failure would not tell which command line it came from.
    for (const Case& c : cases) {
        ToolResult run = runFindTool(c.arguments);
        std::string shown;
        for (const std::string& a : c.arguments) shown += a + " ";
        EXPECT_EQ(run.status, c.status) << shown << run.err;
        // A row without a message demands a silent standard error, even with status 1: finding
        // nothing is no error. Its standard output is left to the layout tests.
        if (c.message[0] == 0) {
            EXPECT_EQ(run.err, "") << shown;
        } else {
            // The message is matched in part, so the text around it may vary. Standard output must
            // be empty, which means a refusal has to come before anything is written, a CSV header
            // included.
            EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << ": " << run.err;
            EXPECT_EQ(run.out, "") << shown;
        }
    }
}

// A search that met damaged data writes what it found and then fails, so a
// script cannot take a short answer for a whole one.
TEST(VorlaxenFind, DamageMetBySearchEndsWithStatusTwo) {
    // Whether a run fails depends on the listings its search meets, not on the database as a
    // whole: BOYD ends with 0 on this copy, while A-1 AUTO BODY ends with 2. In the last row the
    // copy adds 0 to the count and the whole fixture adds 1, so "1" shows that damage in the first
    // database does not keep the second from being searched.
    test::DamagedFormat2Copy copy;
    // Compared as the whole of standard error, so the message must appear exactly once, also when
    // two databases are searched.
    const std::string kDamagedMessage = "vorlaxen-find: the database looks damaged\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        bool damaged;
        std::string out;  // when not empty: the whole standard output
    } cases[] = {
        {{"--db", copy.catalog(), "--name", "BOYD"}, 0, false, ""},
        {{"--db", copy.catalog(), "--name", "A-1 AUTO BODY"}, 2, true, ""},
        {{"--db", copy.catalog(), "--name", "A-1 AUTO BODY", "--count"}, 2, true, "0\n"},
        // The damaged listing comes first: the one listing asked for follows it.
        {{"--db", copy.catalog(), "--name", "A-1", "--max", "1"}, 2, true, ""},
        {{"--db", copy.catalog(), "--db", kFormat2, "--name", "A-1 AUTO BODY", "--count"}, 2, true, "1\n"},
    };
    for (const Case& c : cases) {
        ToolResult run = runFindTool(c.arguments);
        std::string shown;
        for (const std::string& a : c.arguments) shown += a + " ";
        EXPECT_EQ(run.status, c.status) << shown << run.err;
        EXPECT_EQ(run.err, c.damaged ? kDamagedMessage : "") << shown;
        // An empty text here means the output is not checked, not that it must be empty.
        if (!c.out.empty()) {
            EXPECT_EQ(run.out, c.out) << shown;
        }
    }
    // The listings the search could read are written all the same.
    ToolResult pristine = runFindTool({"--db", kFormat2, "--name", "A-1"});
    // The same search on both databases: the damaged copy must give less than the whole one, yet
    // more than nothing, since the readable listings are still written.
    ToolResult damaged = runFindTool({"--db", copy.catalog(), "--name", "A-1"});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_LT(damaged.out.size(), pristine.out.size());
    EXPECT_GT(damaged.out.size(), 0u);
}

// The listings the search delivers, read straight from the database.
std::vector<ListingRecord> listingsOf(const SearchFormTexts& form) {
    // The tool's own lookup turns the catalog path into the base path the database class opens.
    // The result is used unchecked, so the fixture has to exist.
    Format2Database database(find::findDatabase(kFormat2)->basePath);
    ListingRecord query = buildQuery(form);
    // The query has to be set before first() and next() are called, as they walk its results. One
    // record is reused for the whole walk, and push_back keeps a copy of each.
    database.start(&query, SearchKind::Search);
    std::vector<ListingRecord> listings;
    ListingRecord listing;
    listing.clear();
    for (bool found = database.first(listing); found; found = database.next(listing)) listings.push_back(listing);
    return listings;
}

// The layout functions return different types; this needs just data() and size() from them. Taking
// the length from size() keeps all the bytes, blanks and zero bytes included.
template <class Text>
std::string text(const Text& t) {
    return std::string(t.data(), t.size());
}

// The expected output is the header once, where there is one, followed by each listing's layout in
// search order. Comparing it whole rules out separators, titles or a closing line added by the
// tool.
TEST(VorlaxenFind, EveryFormatWritesTheLayoutAndNothingElse) {
    SearchFormTexts form;
    form.name = "BOYD";
    std::vector<ListingRecord> listings = listingsOf(form);
    // Several listings are needed, as a single one could not show something written between them.
    ASSERT_GE(listings.size(), 3u);
    struct Case {
        const char* format;
        // Lambdas without captures convert to this plain function pointer, so one table can hold
        // formatters whose own return types differ.
        std::string (*layout)(const ListingRecord&);
        std::string header;
    } cases[] = {
        {"delimited", [](const ListingRecord& r) { return text(formatDelimitedAscii(r)); }, ""},
        {"galley", [](const ListingRecord& r) { return text(formatGalley(r)); }, ""},
        {"label", [](const ListingRecord& r) { return text(formatMailingLabel(r)); }, ""},
        {"card", [](const ListingRecord& r) { return text(formatBusinessCard(r)); }, ""},
        {"fixed", [](const ListingRecord& r) { return text(formatFixedLength(r)); }, ""},
        {"csv", [](const ListingRecord& r) { return text(formatCsvRecord(r)); }, csvHeader()},
        {"json", [](const ListingRecord& r) { return text(formatJsonLine(r)); }, ""},
    };
    for (const Case& c : cases) {
        std::string expected = c.header;
        for (const ListingRecord& listing : listings) expected += c.layout(listing);
        ToolResult run = runFindTool({"--db", kFormat2, "--name", "BOYD", "--format", c.format});
        EXPECT_EQ(run.status, 0) << c.format;
        EXPECT_EQ(run.out, expected) << c.format;
    }
    // Spot checks of what the layouts promise.
    ToolResult fixed = runFindTool({"--db", kFormat2, "--name", "BOYD", "--format", "fixed"});
    // Records of constant size make the total a plain product: three listings would give 426 bytes
    // here and 243 in the galley layout.
    EXPECT_EQ(fixed.out.size(), 142 * listings.size());
    ToolResult galley = runFindTool({"--db", kFormat2, "--name", "BOYD", "--format", "galley"});
    EXPECT_EQ(galley.out.size(), 81 * listings.size());
}

// Scripts reading CSV find the header whether or not anything was found.
TEST(VorlaxenFind, CsvHeaderAlsoWhenNothingIsFound) {
    // Three ways to an empty result: no listing matches, the browse begins past the last one, and
    // the limit admits none.
    const std::vector<std::string> cases[] = {
        {"--db", kFormat2, "--name", "ZZZZQX", "--format", "csv"},
        {"--db", kFormat2, "--name", "BOYD", "--browse", "street", "--from", "999", "--format", "csv"},
        {"--db", kFormat2, "--name", "BOYD", "--max", "0", "--format", "csv"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        ToolResult run = runFindTool(arguments);
        // Items 3 and 4 are the name searched for and the option after it, enough to tell the rows
        // apart. A new row needs at least five arguments.
        EXPECT_EQ(run.status, 1) << arguments[3] << " " << arguments[4];
        EXPECT_EQ(run.out, csvHeader()) << arguments[3] << " " << arguments[4];
    }
}

TEST(VorlaxenFind, CountAndMax) {
    SearchFormTexts form;
    form.name = "BO";
    std::size_t all = listingsOf(form).size();
    // With three listings or fewer, --max 3 would cut nothing off and the checks below would prove
    // nothing.
    ASSERT_GT(all, 3u);
    ToolResult count = runFindTool({"--db", kFormat2, "--name", "BO", "--count"});
    EXPECT_EQ(count.status, 0);
    EXPECT_EQ(count.out, std::to_string(all) + "\n");
    ToolResult none = runFindTool({"--db", kFormat2, "--name", "ZZZZQX", "--count"});
    // A count of zero is still printed, but the status is that of a search without results.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "0\n");
    ToolResult three = runFindTool({"--db", kFormat2, "--name", "BO", "--max", "3"});
    EXPECT_EQ(three.status, 0);
    // Counting line ends counts listings, as the default layout ends each with one newline.
    EXPECT_EQ(std::count(three.out.begin(), three.out.end(), '\n'), 3);
    // The limit applies to the count too: 3, not the full number found above.
    ToolResult counted = runFindTool({"--db", kFormat2, "--name", "BO", "--count", "--max", "3"});
    EXPECT_EQ(counted.out, "3\n");
}

// Output that cannot be written is an error, whether it fails on the last
// flush or while a larger output is still being written.
TEST(VorlaxenFind, FailedWriteEndsWithStatusTwo) {
    // The short outputs fail at the last flush, the JSON one while still being written. The browse
    // finds nothing and would end with 1, but its CSV header cannot be written, so the error takes
    // precedence.
    const std::vector<std::string> cases[] = {
        {"--name", "BOYD"},
        {"--name", "A", "--format", "json"},  // several buffers' worth
        {"--name", "BO", "--count"},
        {"--name", "BOYD", "--browse", "street", "--from", "999", "--format", "csv"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        // With exec the tool replaces the shell, so the status seen is its own. The single quotes
        // keep arguments whole as long as none contains a quote itself.
        std::string command = "exec '" + findProgram() + "' --db '" + kFormat2 + "'";
        for (const std::string& argument : arguments) command += " '" + argument + "'";
        // On Linux, writes to /dev/full fail as if the disk were full. Standard output alone is
        // redirected, so the error message still reaches run.err.
        ToolResult run = runTool("/bin/sh", {"-c", command + " >/dev/full"});
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_NE(run.err.find("cannot write the output"), std::string::npos) << command << ": " << run.err;
    }
}

TEST(VorlaxenFind, FailedWriteOfADumpEndsWithStatusTwo) {
    // A dump is an action of its own, without a query, and must report a failed write just as a
    // search does.
    std::string command = "exec '" + findProgram() + "' --dump '" + kFormat2 + "' >/dev/full";
    ToolResult run = runTool("/bin/sh", {"-c", command});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot write the output"), std::string::npos) << run.err;
}

TEST(VorlaxenFind, TitlePicksTheDatabaseFoundOnTheDrives) {
    // Drive C's current directory is the working directory.
    ToolResult run = runFindTool({"--title", "FORMAT 2", "--name", "BOYD"}, fixturesDirectory() + "/fmt2");
    // The same search with the database named outright; equal output shows that the title led to
    // this fixture and to no further database.
    ToolResult direct = runFindTool({"--db", kFormat2, "--name", "BOYD"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, direct.out);
}

}  // namespace
}  // namespace vx
