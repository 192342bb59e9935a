// vorlaxen-gen as the benchmarks and the demo use it: the names of its
// listings have the spread of a national directory, fit the name field, and
// build into a database with no row rejected; the small vocabulary keeps to
// its short lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_shell.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"
#include "tools/gen/word_lists.h"
#include "tools/mkdb/csv_reader.h"

namespace vx {
namespace {

// Runs the generator through its command line, then checks what it printed. Most tests go the same
// way: generate() redirects the CSV to a file in a temporary directory, readListings() parses it
// into Listing values, and the test counts or matches names against the gen word lists. Where the
// rows must also be storable, expectBuildsWhole() feeds the same file to vorlaxen-mkdb. The seeds
// are fixed, so the shares and counts measured do not change from run to run.
constexpr std::size_t kMaxName = 31;

// Holds only the three columns the tests look at; readListings() takes them by position, so a
// change in the generator's column order has to be followed there.
struct Listing {
    std::string name;
    std::string state;
    bool business = false;
};

std::string program(const char* name) {
    // The environment variable wins over the path compiled in under the same name, so the tests
    // can run against programs in another directory.
    const char* bin = std::getenv("VX_BIN_DIR");
    return std::string(bin ? bin : VX_BIN_DIR) + "/" + name;
}

// Writes the listings of vorlaxen-gen with the arguments into file.
void generate(const std::string& arguments, const std::string& file) {
    // The arguments and the path go to the shell unquoted, so neither may hold blanks or shell
    // characters.
    const auto result = test::runShell(program("vorlaxen-gen") + " " + arguments + " > " + file);
    // A failed assertion returns from generate() alone; the calling test still goes on to read the
    // file.
    ASSERT_EQ(result.status, 0) << arguments;
}

std::vector<Listing> readListings(const std::string& file) {
    std::vector<Listing> listings;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        // The ASSERT macros need a function that returns void, so the failure is recorded by hand
        // and an empty list returned.
        ADD_FAILURE() << "cannot open " << file;
        return listings;
    }
    mkdb::CsvReader reader(in);
    std::vector<std::string> fields;
    bool header = true;
    while (reader.next(fields)) {
        // std::exchange yields true for the first row only, which drops the header. The at() calls
        // throw on a row of fewer than 11 fields instead of reading past its end.
        if (!std::exchange(header, false)) {
            listings.push_back({fields.at(0), fields.at(6), fields.at(10) == "B"});
        }
    }
    // The loop also ends when the reader stops on an error, so the error is checked afterwards to
    // tell that from the end of the file.
    EXPECT_EQ(reader.error(), "") << "line " << reader.line();
    std::fclose(in);
    return listings;
}

// vorlaxen-mkdb builds the file only when it rejects no row.
void expectBuildsWhole(const test::TempDir& dir, const std::string& file, int format, std::size_t count) {
    const auto result = test::runShell(program("vorlaxen-mkdb") + " --format " + std::to_string(format) +
                                       " --title Generated " + file + " " + dir.file("DB") + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find(std::to_string(count) + " listings"), std::string::npos) << result.out;
}

// Without a blank, find() gives npos and substr() returns the whole name.
std::string_view firstWord(std::string_view name) { return name.substr(0, name.find(' ')); }

// True when the name is the surname, or starts with it and a blank.
bool startsWithSurname(std::string_view name, std::string_view surname) {
    // The blank keeps SMITH from matching SMITHSON JOHN. The size is compared first because a name
    // equal to the surname has no character at that index.
    return name.starts_with(surname) && (name.size() == surname.size() || name[surname.size()] == ' ');
}

bool contains(std::span<const std::string_view> list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

TEST(VorlaxenGen, CensusNamesHaveTheSpreadOfANationalDirectory) {
    test::TempDir dir;
    const std::string csv = dir.file("listings.csv");
    constexpr std::size_t kCount = 200000;
    // The count is repeated as text here and has to agree with kCount.
    generate("--count 200000 --seed 7 --format 2", csv);
    const std::vector<Listing> listings = readListings(csv);
    ASSERT_EQ(listings.size(), kCount);

    // The keys are views into the names in listings, which must stay alive and unchanged while the
    // map is used.
    std::map<std::string_view, std::size_t> surnames;
    std::size_t residential = 0;
    std::size_t marked = 0;
    for (const Listing& listing : listings) {
        EXPECT_LE(listing.name.size(), kMaxName) << listing.name;
        if (listing.business) {
            continue;
        }
        ++residential;
        ++surnames[firstWord(listing.name)];
        const auto markedSurnames = gen::markedSurnames();
        // any_of gives a bool, so a listing adds at most one, however many marked surnames it
        // matches.
        marked += std::any_of(markedSurnames.begin(), markedSurnames.end(),
                              [&](std::string_view surname) { return startsWithSurname(listing.name, surname); });
    }
    EXPECT_GE(surnames.size(), 40000u);
    const auto top = std::max_element(surnames.begin(), surnames.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(top->first, "SMITH");
    // The shares are of residential listings only: with 100000 of them, the top surname would need
    // from 500 to 2000.
    const double topShare = static_cast<double>(top->second) / static_cast<double>(residential);
    EXPECT_GE(topShare, 0.005);
    EXPECT_LE(topShare, 0.02);
    // The census spells with letters only; the names with an apostrophe, a
    // blank or a hyphen keep the search paths for those characters in use.
    const double markedShare = static_cast<double>(marked) / static_cast<double>(residential);
    EXPECT_GE(markedShare, 0.005);
    EXPECT_LE(markedShare, 0.012);

    expectBuildsWhole(dir, csv, 2, kCount);
}

// Every residential name is a surname of the small list, then a first name
// of its list or an initial.
TEST(VorlaxenGen, TheSmallVocabularyDrawsOnlyFromItsLists) {
    for (int format = 1; format <= 3; ++format) {
        SCOPED_TRACE(format);
        test::TempDir dir;
        const std::string csv = dir.file("listings.csv");
        generate("--count 20000 --seed 3 --vocabulary small --format " + std::to_string(format), csv);
        std::size_t residential = 0;
        for (const Listing& listing : readListings(csv)) {
            EXPECT_LE(listing.name.size(), kMaxName) << listing.name;
            if (listing.business) {
                continue;
            }
            ++residential;
            std::string_view surname;
            for (std::string_view candidate : gen::surnames()) {
                // The longest match wins. If a list held both ST and ST JAMES, stopping at ST
                // would leave JAMES to be tested as a first name.
                if (startsWithSurname(listing.name, candidate) && candidate.size() > surname.size()) {
                    surname = candidate;
                }
            }
            ASSERT_FALSE(surname.empty()) << listing.name;
            std::string_view rest = std::string_view(listing.name).substr(surname.size());
            if (rest.empty()) {
                continue;
            }
            // startsWithSurname() ensures that a rest which is not empty begins with a blank, so
            // substr(1) is in range. SMITH JOHN A leaves " JOHN A" and next is JOHN; SMITH J
            // leaves the single letter that passes as an initial.
            const std::string_view next = firstWord(rest.substr(1));
            EXPECT_TRUE(next.size() == 1 || contains(gen::givenNames(), next)) << listing.name;
        }
        // More than half of the 20000 rows must have gone through the checks above, since business
        // rows are skipped.
        EXPECT_GT(residential, 10000u);
        expectBuildsWhole(dir, csv, format, 20000);
    }
}

TEST(VorlaxenGen, CanadianListingsTakeFrenchSurnamesMostOftenInQuebec) {
    test::TempDir dir;
    const std::string csv = dir.file("listings.csv");
    generate("--count 40000 --seed 5 --format 3", csv);
    struct Share {
        std::size_t french = 0;
        std::size_t all = 0;
        double value() const { return static_cast<double>(french) / static_cast<double>(all); }
    };
    Share quebec;
    Share elsewhere;
    for (const Listing& listing : readListings(csv)) {
        // Listings in NB count in neither group, so they cannot move either share.
        if (listing.business || listing.state == "NB") {
            continue;
        }
        Share& share = listing.state == "QC" ? quebec : elsewhere;
        ++share.all;
        // Only the first word is compared, so a listed surname that holds a blank would not be
        // counted.
        share.french += contains(gen::frenchCanadianSurnames(), firstWord(listing.name));
    }
    // These bounds come before value() is used: they rule out a division by zero and a share taken
    // from too few listings.
    ASSERT_GT(quebec.all, 1000u);
    ASSERT_GT(elsewhere.all, 1000u);
    EXPECT_GE(quebec.value(), 0.15);
    EXPECT_LE(elsewhere.value(), 0.06);
}

TEST(VorlaxenGen, TheSameArgumentsGiveTheSameListings) {
    const auto run = [](const std::string& arguments) {
        return test::runShell(program("vorlaxen-gen") + " " + arguments).out;
    };
    const std::string listings = run("--count 2000 --seed 9 --format 2");
    EXPECT_EQ(run("--count 2000 --seed 9 --format 2"), listings);
    EXPECT_NE(run("--count 2000 --seed 10 --format 2"), listings);
    EXPECT_NE(run("--count 2000 --seed 9 --format 2 --vocabulary small"), listings);
    // Naming census changes nothing, which pins it as the default vocabulary.
    EXPECT_EQ(run("--count 2000 --seed 9 --format 2 --vocabulary census"), listings);
}

TEST(VorlaxenGen, AnUnknownVocabularyIsRefusedAndNothingWritten) {
    // The last case ends with the option itself, so its value is absent.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--count", "10", "--seed", "1", "--vocabulary", "big"},
             {"--count", "10", "--seed", "1", "--vocabulary", ""},
             {"--count", "10", "--seed", "1", "--vocabulary"},
         }) {
        SCOPED_TRACE(arguments.back());
        const auto result = test::runTool(program("vorlaxen-gen"), arguments);
        EXPECT_EQ(result.status, 2);  // a usage error
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("--vocabulary"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace vx
