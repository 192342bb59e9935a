// The independent fixture databases rebuilt from their listings with our
// builder: the reader must find the same listings in the same places. The
// main file's order may differ only among listings of equal name in one
// town (it follows which texts the builder stores inline); the tables that
// follow from the data alone must be equal entry for entry, and every
// index must deliver the same listings in the same order. When
// vorlaxen-find can search, every fixture query must give the expected
// lines on the rebuilt databases as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "search/database/database_files.h"
#include "support/fixture_databases.h"
#include "support/fixture_expected.h"
#include "support/rebuilt_fixture.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"
#include "tools/find/database_argument.h"
#include "tools/mkdb/mkdb_listing_text.h"

namespace vx {
namespace {

using Fixture = test::FixtureDatabase;
// The suite set-up rebuilds each entry of this list and the comparing tests walk the same list, so
// a database added to it is both built and compared.
const std::vector<Fixture>& kFixtures = test::fixtureDatabases();

std::string fixtures() { return std::string(VX_FIXTURES_DIR); }

using test::runShell;
using test::shellQuote;
using test::ShellResult;

// The rebuilt fixture databases, made once for all tests here.
class RebuiltFixtures : public ::testing::Test {
protected:
    // The directory comes first because rebuilt() makes its paths from dir_. ASSERT leaves the
    // function at the first failed build, so databases later in the list are then not built.
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        for (const Fixture& f : kFixtures) {
            const ShellResult built = test::rebuildFixture(f, rebuilt(f));
            ASSERT_EQ(built.status, 0) << f.folder << ": " << built.out;
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // Neither path has an extension, since openDatabase() adds it. Folder fmt1 with base FMT1
    // gives fmt1/FMT1 in the temporary directory, which the query test spells out again in its
    // sets.
    static std::string rebuilt(const Fixture& f) { return dir_->file(std::string(f.folder) + "/" + f.base); }
    static std::string original(const Fixture& f) { return fixtures() + "/" + f.folder + "/" + f.base; }

    // Static because suite set-up and tear-down run without a test object. It is null outside the
    // span between them, so rebuilt() may be called only within it.
    static test::TempDir* dir_;
};

test::TempDir* RebuiltFixtures::dir_ = nullptr;

// EXPECT stands here because ASSERT needs a function that returns void. A failure therefore comes
// back as null, and callers must test the pointer before using it.
std::unique_ptr<DatabaseFiles> openDatabase(const std::string& base) {
    auto catalog = find::findDatabase(base + ".zkt");
    EXPECT_TRUE(catalog) << base;
    if (!catalog) {
        return nullptr;
    }
    return DatabaseFiles::open(catalog->basePath, static_cast<DatabaseFormat>(catalog->format));
}

std::string describe(const ListingRecord& r) { return test::describeListing(r); }

// The place in the result is the record number, which walk() below relies on. A record that fails
// to decode still keeps its slot, so the numbers after it do not shift.
std::vector<ListingRecord> decodeAll(DatabaseFiles& files) {
    std::vector<ListingRecord> listings(static_cast<std::size_t>(files.count()));
    for (std::int32_t n = 0; n < files.count(); ++n) {
        listings[static_cast<std::size_t>(n)].clear();
        EXPECT_TRUE(files.decode(n, listings[static_cast<std::size_t>(n)])) << n;
    }
    return listings;
}

// A missing table gives an empty list, so two databases that both lack a table compare equal,
// while one with entries against one without the table does not.
std::vector<std::string> entries(StringTable* table) {
    std::vector<std::string> all;
    if (table == nullptr) {
        return all;
    }
    // lastIndex() is itself a valid index, hence <=. Each entry is copied with its length, so
    // bytes of value zero count in the comparison too.
    for (std::int32_t i = 0; i <= table->lastIndex(); ++i) {
        const std::span<const unsigned char> bytes = table->entry(i);
        all.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return all;
}

TEST_F(RebuiltFixtures, MainFileHoldsTheSameListingsInTheSameOrder) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.folder);
        auto ours = openDatabase(rebuilt(f));
        auto theirs = openDatabase(original(f));
        ASSERT_TRUE(ours && theirs);
        const auto a = decodeAll(*ours);
        const auto b = decodeAll(*theirs);
        ASSERT_EQ(a.size(), b.size());
        // Runs of equal name and town may be ordered differently; compare
        // each run as a sorted set, and the sequence of runs exactly.
        std::size_t start = 0;
        // The loop runs one step past the last record so that the final run is closed as well.
        // With names A, A, B in one town, the runs end at i = 2 and i = 3 and cover records 0 to 1
        // and 2.
        for (std::size_t i = 1; i <= a.size(); ++i) {
            // The size test must come first, as a[i] does not exist when i equals the size. Runs
            // are cut by our file alone; a different run in the other file shows up as unequal
            // descriptions at the same positions.
            const bool runEnds =
                i == a.size() || std::string(a[i].name) != a[start].name || std::string(a[i].city) != a[start].city;
            if (!runEnds) {
                continue;
            }
            std::vector<std::string> runA, runB;
            for (std::size_t k = start; k < i; ++k) {
                runA.push_back(describe(a[k]));
                runB.push_back(describe(b[k]));
            }
            std::sort(runA.begin(), runA.end());
            std::sort(runB.begin(), runB.end());
            EXPECT_EQ(runA, runB) << "records " << start << " to " << i - 1;
            start = i;
        }
    }
}

// Entries are compared by position, so a table with the right texts in another order fails.
TEST_F(RebuiltFixtures, TablesThatFollowFromTheDataAreEqual) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.folder);
        auto ours = openDatabase(rebuilt(f));
        auto theirs = openDatabase(original(f));
        ASSERT_TRUE(ours && theirs);
        EXPECT_EQ(entries(ours->addresses()), entries(theirs->addresses()));
        EXPECT_EQ(entries(ours->areaCodes()), entries(theirs->areaCodes()));
        EXPECT_EQ(entries(ours->towns()), entries(theirs->towns()));
        EXPECT_EQ(entries(ours->publications()), entries(theirs->publications()));
        EXPECT_EQ(entries(ours->employees()), entries(theirs->employees()));
    }
}

TEST_F(RebuiltFixtures, IndexesDeliverTheSameListingsInTheSameOrder) {
    for (const Fixture& f : kFixtures) {
        if (f.format == DatabaseFormat::Residential) {
            continue;
        }
        SCOPED_TRACE(f.folder);
        auto ours = openDatabase(rebuilt(f));
        auto theirs = openDatabase(original(f));
        ASSERT_TRUE(ours && theirs);
        const auto a = decodeAll(*ours);
        const auto b = decodeAll(*theirs);
        // Record numbers may differ between the two databases within a run of equal name and town,
        // so each number is turned into its listing's description before comparing. The listings
        // passed must come from the same database as the index.
        auto walk = [](PostingIndex& index, const std::vector<ListingRecord>& listings, const ListingRecord& query) {
            std::vector<std::string> delivered;
            for (std::int32_t n : index.collectAll(query)) {
                delivered.push_back(describe(listings.at(static_cast<std::size_t>(n))));
            }
            return delivered;
        };
        // One query serves both databases; the SIC loop below reuses it and changes only its SIC
        // field.
        ListingRecord query;
        query.clear();
        query.setRecordNumber(-1);
        EXPECT_EQ(walk(*ours->phoneIndex(), a, query), walk(*theirs->phoneIndex(), b, query));
        EXPECT_EQ(walk(*ours->addressIndex(), a, query), walk(*theirs->addressIndex(), b, query));
        // Every SIC code of the data, each walked from its first entry.
        std::vector<std::string> codes;
        // Codes are gathered from the original database, so a code that the rebuilt one lost is
        // still asked for. Empty pieces between commas are skipped.
        for (const ListingRecord& r : b) {
            std::istringstream split(std::string(r.sicCodes));
            std::string code;
            while (std::getline(split, code, ',')) {
                if (!code.empty()) codes.push_back(code);
            }
        }
        std::sort(codes.begin(), codes.end());
        // unique() drops only neighbours that are equal, so the sort has to come before it: 5812,
        // 1711, 5812 becomes 1711, 5812.
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        // Without any code the loop below would pass without checking anything.
        ASSERT_FALSE(codes.empty());
        for (const std::string& code : codes) {
            setField(query.sicCodes, code);
            EXPECT_EQ(walk(*ours->sicIndex(), a, query), walk(*theirs->sicIndex(), b, query)) << code;
        }
    }
}

// The query's form as vorlaxen-find's options on a shell command line.
std::string formOptions(const test::ExpectedQuery& q) {
    // Options come as flag and value in turn, so the loop steps by two and quotes only the value.
    // Each pair starts with a blank, which lets the result be appended directly to a command.
    const std::vector<std::string> options = test::findOptions(q);
    std::string line;
    for (std::size_t i = 0; i + 1 < options.size(); i += 2) line += " " + options[i] + " " + shellQuote(options[i + 1]);
    return line;
}

TEST_F(RebuiltFixtures, EveryFixtureQueryGivesTheExpectedLines) {
    const std::string find = std::string(VX_BIN_DIR) + "/vorlaxen-find";
    // The help text is searched on both output streams, so it does not matter which one the
    // program prints it to.
    if (runShell(find + " --help 2>&1").out.find("--name") == std::string::npos) {
        GTEST_SKIP() << "this vorlaxen-find cannot search yet";
    }
    // Members are paths below the temporary directory and must match what rebuilt() made. The
    // merge set names two databases, which are searched together in one call.
    struct Set {
        const char* folder;
        std::vector<const char*> members;
    };
    const Set sets[] = {{"fmt1", {"fmt1/FMT1"}},
                        {"fmt2", {"fmt2/FMT2"}},
                        {"fmt3", {"fmt3/FMT3"}},
                        {"merge", {"merge/mrga/MRGA", "merge/mrgb/MRGB"}}};
    for (const Set& set : sets) {
        const std::vector<test::ExpectedQuery> queries = test::readExpected(set.folder);
        ASSERT_FALSE(queries.empty()) << set.folder;
        // The map points into queries, which is const and outlives it. Browse queries use it to
        // find the query they start from.
        std::map<std::string, const test::ExpectedQuery*> byId;
        for (const test::ExpectedQuery& q : queries) {
            byId[q.id] = &q;
        }
        std::string databases;
        for (const char* member : set.members) {
            databases += " --db " + shellQuote(dir_->file(member));
        }
        for (const test::ExpectedQuery& q : queries) {
            SCOPED_TRACE(std::string(set.folder) + " " + q.id);
            std::string command = find + databases;
            // Kinds from 2 up are browses: 2 is by name, 3 by street and 4 by phone, so a further
            // kind needs a further entry in kBrowses. A browse repeats the form of the query it
            // names and starts from one of that query's results.
            if (q.kind >= 2) {
                static const char* const kBrowses[] = {"name", "street", "phone"};
                command += formOptions(*byId.at(q.fromQuery)) + " --browse " + kBrowses[q.kind - 2] + " --from " +
                           q.fromResult;
            } else {
                command += formOptions(q);
            }
            if (q.kind == 1) {
                command += " --count";
            }
            // Error output is dropped so that only result lines are compared, and carriage returns
            // are removed so that the line-end style does not matter.
            std::string out = runShell(command + " 2>/dev/null").out;
            out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
            // A count query prints only the number, so the expected lines serve just for their
            // count: three expected lines require the output 3 and a line feed.
            if (q.kind == 1) {
                EXPECT_EQ(out, std::to_string(q.lines.size()) + "\n");
                continue;
            }
            std::vector<std::string> lines;
            std::istringstream split(out);
            for (std::string line; std::getline(split, line);) {
                lines.push_back(line);
            }
            EXPECT_EQ(lines, q.lines);
        }
    }
}

}  // namespace
}  // namespace vx
