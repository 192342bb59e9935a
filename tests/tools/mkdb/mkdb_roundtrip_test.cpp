// Synthetic listings built into a database and read back with the
// database reader: every listing comes back, the main file is in name
// order, and the telephone and address indexes reach every listing once,
// in their own order. Run with the default layout and with awkward ones
// (tiny blocks, many chunks and directory entries, nibble key coding).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "search/database/database_files.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"
#include "tools/find/database_argument.h"
#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/input_listing.h"
#include "tools/mkdb/mkdb_listing_text.h"

namespace vx {
namespace {

// Generates listings with one tool, builds a database from them with another, and reads it back
// through the catalog and the database files. The CSV is also parsed again here, and both sides
// are turned into one-line texts and compared as sorted lists. The decoded records stay in
// record-number order, because the posting lists of the indexes are checked against them by
// position. Format 1 stops after the listing comparison; the other formats go on to the telephone,
// address and SIC indexes.
struct RoundTrip {
    const char* label;
    int format;
    int count;
    // Pasted unquoted into the shell command, so one string can carry several options and an empty
    // one adds nothing.
    const char* options;
    int listingsOfFormat = 0;  // generate listings of another format (0: the same)
};

const RoundTrip kRoundTrips[] = {
    {"format1", 1, 2500, ""},
    {"format2", 2, 4000, ""},
    {"format3", 3, 2500, ""},
    {"format1_tiny_blocks_nibble", 1, 2500,
     "--block-size 128 --blocks-per-chunk 1 --directory-entry-size 140 --nibble"},
    {"format2_tiny_blocks_nibble", 2, 4000,
     "--block-size 160 --blocks-per-chunk 3 --directory-entry-size 150 --nibble"},
    {"format3_many_chunks", 3, 2500, "--block-size 200 --blocks-per-chunk 2 --directory-entry-size 300 --byte-coding"},
    {"format2_big_blocks", 2, 4000,
     "--block-size 65536 --blocks-per-chunk 1 --directory-entry-size 4096 --byte-coding"},
    {"format1_byte_coding", 1, 2500, "--byte-coding"},
    // No business at all: an empty SIC index, and no publication codes.
    {"format2_residential_only", 2, 1500, "", 1},
};

// A failing command is recorded without stopping the test: gtest's ASSERT macros need a function
// that returns void.
std::string run(const std::string& command) {
    const test::ShellResult result = test::runShell(command + " 2>&1");
    EXPECT_EQ(result.status, 0) << command << "\n" << result.out;
    return result.out;
}

// A listing as one comparable text: the fields the database gives back.
std::string describe(const ListingRecord& r) { return test::describeListing(r); }

// Must give the same text, separators included, as the overload for a decoded record, or the two
// lists cannot match.
std::string describe(const mkdb::InputListing& l, int format) {
    std::string street = l.street;
    // The space goes in only between two non-empty parts: "Main" and "St" give "Main St", while
    // "Main" alone gets no trailing space.
    if (!l.street.empty() && !l.streetType.empty()) {
        street += ' ';
    }
    street += l.streetType;
    std::string phone = std::to_string(l.phone);
    // Format 2 shows a publication code that is not a digit as 4.
    std::string pub(l.pubYearCode != 0, l.pubYearCode);
    // The range test also catches a code of zero, so in format 2 a listing without a code is
    // expected to show 4 as well; '7' stays "7".
    if (format == 2 && (l.pubYearCode < '0' || l.pubYearCode > '9')) {
        pub = "4";
    }
    // Format 1 keeps the separators of the four fields it lacks, so the text has the same number
    // of fields in every format.
    std::string codes =
        format == 1 ? "|||" : std::string(l.business ? "B" : "R") + '|' + l.employeeCode + '|' + pub + '|' + l.sicCodes;
    return l.name + '|' + std::to_string(l.houseNumber) + '|' + street + '|' + l.suffix + '|' + l.city + '|' + l.state +
           '|' + l.zip + '|' + l.areaCode + phone + '|' + codes;
}

std::vector<std::string> readExpected(const std::string& csv, int format) {
    std::FILE* file = std::fopen(csv.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    mkdb::CsvReader reader(file);
    std::vector<std::string> fields;
    std::vector<std::string> expected;
    reader.next(fields);  // the header
    mkdb::InputListing listing;
    while (reader.next(fields)) {
        // Parsed in the format of the database, not of the generator, so the residential-only case
        // reads format 1 rows as format 2. An empty result means the row was accepted.
        EXPECT_EQ(mkdb::parseListing(fields, static_cast<DatabaseFormat>(format), listing), "")
            << "line " << reader.line();
        expected.push_back(describe(listing, format));
    }
    std::fclose(file);
    return expected;
}

class MkdbRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(MkdbRoundTrip, EveryListingComesBackInNameOrderAndEveryIndexReachesIt) {
    const RoundTrip& c = GetParam();
    test::TempDir dir;
    const std::string bin = VX_BIN_DIR;
    const std::string csv = dir.file("in.csv");
    run(bin + "/vorlaxen-gen --count " + std::to_string(c.count) + " --seed 11 --format " +
        std::to_string(c.listingsOfFormat != 0 ? c.listingsOfFormat : c.format) + " > " + csv);
    run(bin + "/vorlaxen-mkdb --format " + std::to_string(c.format) + " --title 'Round trip' " + c.options + " " + csv +
        " " + dir.file("DB"));

    auto catalog = find::findDatabase(dir.file("DB.zkt"));
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->title, "Round trip");
    EXPECT_EQ(catalog->format, c.format);
    auto files = DatabaseFiles::open(catalog->basePath, static_cast<DatabaseFormat>(c.format));
    // Has to stop the test on a mismatch: the vector below is sized from the expected count but
    // indexed up to the count in the file.
    ASSERT_EQ(files->count(), c.count);

    std::vector<ListingRecord> decoded(static_cast<std::size_t>(c.count));
    std::vector<std::string> actual;
    for (std::int32_t n = 0; n < files->count(); ++n) {
        ListingRecord& r = decoded[static_cast<std::size_t>(n)];
        r.clear();
        ASSERT_TRUE(files->decode(n, r)) << n;
        actual.push_back(describe(r));
        // Checked here, before the texts are sorted and the file's own order is lost to them.
        // Equal names may follow one another.
        if (n > 0) {
            EXPECT_LE(std::string(decoded[n - 1].name), std::string(r.name)) << n;
        }
    }
    std::vector<std::string> expected = readExpected(csv, c.format);
    // Sorting lets CSV order and name order be compared, and duplicates still count: a listing
    // written twice must come back twice.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);

    if (c.format == 1) {
        return;  // no secondary indexes
    }
    ListingRecord query;
    query.clear();
    query.setRecordNumber(-1);
    // As many postings as records, each in range and none repeated, means that none is missing:
    // 4000 distinct numbers from 0 to 3999 are all of them. The range checks come first because
    // the number then indexes both vectors.
    const auto checkIndex = [&](PostingIndex& index, const char* label, auto orderKey) {
        BudgetVector<std::int32_t> postings = index.collectAll(query);
        ASSERT_EQ(postings.size(), decoded.size()) << label;
        std::vector<bool> seen(decoded.size());
        for (std::size_t i = 0; i < postings.size(); ++i) {
            ASSERT_GE(postings[i], 0) << label;
            ASSERT_LT(postings[i], c.count) << label;
            EXPECT_FALSE(seen[static_cast<std::size_t>(postings[i])]) << label << " twice: " << postings[i];
            seen[static_cast<std::size_t>(postings[i])] = true;
            if (i > 0) {
                EXPECT_LE(orderKey(decoded[static_cast<std::size_t>(postings[i - 1])]),
                          orderKey(decoded[static_cast<std::size_t>(postings[i])]))
                    << label << " at " << i;
            }
        }
    };
    checkIndex(*files->phoneIndex(), "phone index", [](const ListingRecord& r) { return std::string(r.phone); });
    // Tuples compare from the left, so street matters only within one city and house number only
    // within one street.
    checkIndex(*files->addressIndex(), "address index", [](const ListingRecord& r) {
        return std::make_tuple(std::string(r.city), std::string(r.street), r.houseNumber());
    });
    // Every listing's first SIC code finds it through the SIC index.
    std::size_t businesses = 0;
    for (const ListingRecord& r : decoded) {
        if (r.sicCodes[0] == '\0') {
            continue;
        }
        ++businesses;
        ListingRecord sic;
        sic.clear();
        sic.setRecordNumber(-1);
        // Keeps the text before the first space, or all of it when there is none: "5812 7231"
        // gives "5812".
        setField(sic.sicCodes, std::string(r.sicCodes).substr(0, std::string(r.sicCodes).find(' ')));
        const BudgetVector<std::int32_t> postings = files->sicIndex()->collectAll(sic);
        // Other businesses can share the code, so the list is searched for this record and not
        // compared whole.
        EXPECT_NE(std::find(postings.begin(), postings.end(), r.recordNumber()), postings.end()) << r.name;
        if (businesses == 200) {
            break;  // a sample is enough
        }
    }
    // With no business listed, a lookup in the SIC index must report -1, not a position.
    if (c.listingsOfFormat == 1) {
        ListingRecord any;
        any.clear();
        setField(any.sicCodes, "5812");
        EXPECT_EQ(files->sicIndex()->start(any), -1);
    }
}

// The label becomes part of the gtest name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, MkdbRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vx
