// The searches that must not miss listings, on small databases of our own
// built with vorlaxen-mkdb: a City text with a street in every town it
// begins, a house number found on its own street only, paging after a seek
// within the search's towns, a SIC code prefix standing for every code it
// begins, and a ZIP+4 finding the listings of its zip. Each case gives
// another result where the search follows one index walk from one seek, a
// step back into the previous street, the listing's own town after a seek,
// the first code of a prefix, or the whole typed zip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fixture_databases.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"
#include "tools/find/database_argument.h"

namespace vx {
namespace {

using test::deliverAll;
using test::Form;
using Names = std::vector<std::string>;

const char* const kHeader =
    "name,house_number,street,street_type,suffix,city,state,zip,area_code,phone,kind,employee_code,"
    "pub_year_code,sic_codes\n";

// Town-table order of the towns SAL begins: SALEM FALLS, SALEM (NH), SALEM
// (VT), SALEMVILLE, SALT LAKE (a blank sorts before the zip digits); the
// address index has SALEM before SALEM FALLS. SALEM has two table entries.
const char* const kZipListings =
    "ADAMS ANN,10,MAIN,ST,,SALEM,VT,05001,802,5550001,R,0,5,\n"
    "BAKER BOB,20,MAIN,ST,,SALEM FALLS,VT,05002,802,5550002,R,0,5,\n"
    "CLARK CAROL,5,OAK,AVE,,SALEM,VT,05001,802,5550003,R,0,5,\n"
    "DAVIS DAN,30,MAIN,ST,,SALEMVILLE,VT,05003,802,5550004,R,0,5,\n"
    "EVANS EVE,1,ELM,ST,,SALEM,VT,05001,802,5550005,R,0,5,\n"
    "FOX FRED,5,MAIN,ST,,SALT LAKE,VT,05004,802,5550006,R,0,5,\n"
    "GRANT GUS,15,MAIN,ST,,SALEM,VT,05001,802,5550007,R,0,5,\n"
    "HILL HAL,40,ELM,ST,,BATH,VT,05010,802,5550008,R,0,5,\n"
    "IRWIN IDA,40,OAK,AVE,,BATH,VT,05010,802,5550009,R,0,5,\n"
    "JONES DINER,3,PARK,RD,,BATH,VT,05010,802,5550010,B,3,5,5813\n"
    "KING GRILL,4,PARK,RD,,BATH,VT,05010,802,5550011,B,3,5,5812\n"
    "LANE BAR & GRILL,5,PARK,RD,,BATH,VT,05010,802,5550012,B,3,5,\"5812,5813\"\n"
    "MOORE TAVERN,6,PARK,RD,,BATH,VT,05010,802,5550013,B,3,5,5813\n"
    "NASH NED,12,MAIN,ST,,SALEM,NH,03079,603,5550014,R,0,5,\n";

// Format 1 keeps street and street type in one text.
const char* const kResidentialListings =
    "ADAMS ANN,10,MAIN ST,,,SALEM,VT,05001,802,5550001,R,0,,\n"
    "BAKER BOB,20,MAIN ST,,,SALEM,VT,05001,802,5550002,R,0,,\n"
    "CLARK CAROL,5,OAK AVE,,,BATH,VT,05010,802,5550003,R,0,,\n";

// The database built from the listings, as the catalog would open it.
class BuiltDatabase {
public:
    BuiltDatabase(int format, const std::string& listings) {
        dir_.write("in.csv", std::string(kHeader) + listings);
        const test::ShellResult built =
            test::runShell(std::string(VX_BIN_DIR) + "/vorlaxen-mkdb --format " + std::to_string(format) +
                           " --title Mends " + dir_.file("in.csv") + " " + dir_.file("DB") + " 2>&1");
        EXPECT_EQ(built.status, 0) << built.out;
        auto catalog = find::findDatabase(dir_.file("DB.zkt"));
        EXPECT_TRUE(catalog);
        if (!catalog) return;
        if (format == 1) {
            database_ = std::make_unique<Format1Database>(catalog->basePath);
        } else {
            database_ = std::make_unique<Format2Database>(catalog->basePath);
        }
    }
    RecordSource& operator*() const { return *database_; }

private:
    test::TempDir dir_;
    std::unique_ptr<RecordSource> database_;
};

Names names(const std::vector<ListingRecord>& listings) {
    Names out;
    for (const ListingRecord& listing : listings) out.push_back(listing.name);
    return out;
}

// Every listing the search delivers backward from its last one (stepping
// back from there, not from after the end, which the telephone and
// address index walks treat differently).
Names backward(RecordSource& source, const ListingRecord& query, std::size_t count) {
    if (count == 0) return {};
    source.start(&query, SearchKind::Search);
    ListingRecord listing;
    listing.clear();
    source.first(listing);
    for (std::size_t i = 1; i < count; ++i) source.next(listing);
    Names out = {listing.name};
    while (source.previous(listing)) out.insert(out.begin(), listing.name);
    return out;
}

struct SearchCase {
    const char* what;
    SearchFormTexts form;
    Names expected;
    Names literal;  // what the search gave before the mend
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.what; }

// Built once for all cases; removed when the test program ends.
RecordSource& zipDatabase() {
    static BuiltDatabase database(2, kZipListings);
    return *database;
}

class Format2Mends : public testing::TestWithParam<SearchCase> {};

TEST_P(Format2Mends, FindEveryMatchingListingForwardAndBackward) {
    const SearchCase& c = GetParam();
    ASSERT_NE(c.expected, c.literal);
    ListingRecord query = buildQuery(c.form);
    EXPECT_EQ(names(deliverAll(zipDatabase(), query)), c.expected);
    EXPECT_EQ(backward(zipDatabase(), query, c.expected.size()), c.expected);
}

const Names kMainStreetInTownOrder = {"BAKER BOB", "ADAMS ANN", "NASH NED", "GRANT GUS", "DAVIS DAN", "FOX FRED"};

// Mend: a City text with a street visits every town the text begins, in
// town-table order, each once, from its own seek of the street.
INSTANTIATE_TEST_SUITE_P(CityPrefixAndStreet, Format2Mends,
                         testing::Values(SearchCase{"the first town found has another first street",
                                                    Form().city("SAL").address("MAIN ST"),
                                                    kMainStreetInTownOrder,
                                                    {}},
                                         SearchCase{"a whole town name that longer names begin with, street prefix",
                                                    Form().city("SALEM").address("MAIN"),
                                                    {"BAKER BOB", "ADAMS ANN", "NASH NED", "GRANT GUS", "DAVIS DAN"},
                                                    {"ADAMS ANN", "NASH NED", "GRANT GUS"}},
                                         SearchCase{"a house number whose number an earlier town has on another street",
                                                    Form().city("SAL").address("5 MAIN ST"),
                                                    {"FOX FRED"},
                                                    {}}));

// Mend: with a house number the search steps back into the entry before
// only when it holds the same town and street.
INSTANTIATE_TEST_SUITE_P(HouseNumberStepBack, Format2Mends,
                         testing::Values(SearchCase{"the town's previous street has the same house number",
                                                    Form().city("BATH").address("40 OAK AVE"),
                                                    {"IRWIN IDA"},
                                                    {}}));

// Mend: a SIC code text stands for every code that begins with it, merged
// into main-file order, each listing once, also where it filters another
// index.
INSTANTIATE_TEST_SUITE_P(SicCodePrefix, Format2Mends,
                         testing::Values(SearchCase{"through the SIC index",
                                                    Form().sic("581"),
                                                    {"JONES DINER", "KING GRILL", "LANE BAR & GRILL", "MOORE TAVERN"},
                                                    {"KING GRILL", "LANE BAR & GRILL"}},
                                         SearchCase{"a shorter prefix",
                                                    Form().sic("58"),
                                                    {"JONES DINER", "KING GRILL", "LANE BAR & GRILL", "MOORE TAVERN"},
                                                    {"KING GRILL", "LANE BAR & GRILL"}},
                                         SearchCase{"filtering the address index",
                                                    Form().city("BATH").sic("581"),
                                                    {"JONES DINER", "KING GRILL", "LANE BAR & GRILL", "MOORE TAVERN"},
                                                    {"KING GRILL", "LANE BAR & GRILL"}},
                                         SearchCase{"filtering the telephone index",
                                                    Form().phone("802555").sic("581"),
                                                    {"JONES DINER", "KING GRILL", "LANE BAR & GRILL", "MOORE TAVERN"},
                                                    {"KING GRILL", "LANE BAR & GRILL"}}));

// Mend: of a zip longer than the stored five characters only those five
// are compared.
INSTANTIATE_TEST_SUITE_P(
    ZipPlusFour, Format2Mends,
    testing::Values(
        SearchCase{"nine digits", Form().zip("050011234"), {"ADAMS ANN", "CLARK CAROL", "EVANS EVE", "GRANT GUS"}, {}},
        SearchCase{
            "with a hyphen", Form().zip("05001-123"), {"ADAMS ANN", "CLARK CAROL", "EVANS EVE", "GRANT GUS"}, {}},
        SearchCase{"six characters", Form().zip("050012"), {"ADAMS ANN", "CLARK CAROL", "EVANS EVE", "GRANT GUS"}, {}},
        SearchCase{"with the city, through the address index",
                   Form().city("SALEM").zip("050011234"),
                   {"EVANS EVE", "ADAMS ANN", "GRANT GUS", "CLARK CAROL"},
                   {}}));

TEST(Format1Mends, ZipPlusFourFindsTheListingsOfItsZip) {
    BuiltDatabase database(1, kResidentialListings);
    const Names salem = {"ADAMS ANN", "BAKER BOB"};
    for (const char* zip : {"050011234", "05001-123", "050012"}) {
        EXPECT_EQ(names(deliverAll(*database, buildQuery(Form().zip(zip)))), salem) << zip;
    }
    // A shorter text stays a prefix.
    EXPECT_EQ(names(deliverAll(*database, buildQuery(Form().zip("050")))).size(), 3u);
}

// Mend: a seek under the address index keeps the search's towns, so paging
// on from any listing gives what first and next gave after it (before, a
// seek made the listing's own town the end of the walk).
struct SeekCase {
    const char* what;
    SearchFormTexts form;
    Names all;           // first and next
    std::size_t seekAt;  // the result sought, from 0
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.what; }

class SeekInTownRange : public testing::TestWithParam<SeekCase> {};

TEST_P(SeekInTownRange, PagingOnFromASeekGivesTheSameListings) {
    const SeekCase& c = GetParam();
    RecordSource& source = zipDatabase();
    ListingRecord query = buildQuery(c.form);
    std::vector<ListingRecord> all = deliverAll(source, query);
    ASSERT_EQ(names(all), c.all);
    ASSERT_LT(c.seekAt + 1, all.size());
    const auto at = static_cast<std::ptrdiff_t>(c.seekAt);

    source.start(&query, SearchKind::Search);
    ListingRecord listing = all[c.seekAt];
    EXPECT_EQ(source.seek(listing, true), 1);
    EXPECT_STREQ(listing.name, all[c.seekAt].name);
    Names after;
    while (source.next(listing)) after.push_back(listing.name);
    EXPECT_EQ(after, Names(c.all.begin() + at + 1, c.all.end()));

    // And back from the same seek.
    listing = all[c.seekAt];
    source.seek(listing, true);
    Names before;
    while (source.previous(listing)) before.insert(before.begin(), listing.name);
    EXPECT_EQ(before, Names(c.all.begin(), c.all.begin() + at));
}

const Names kSalInAddressOrder = {"EVANS EVE",   "ADAMS ANN", "NASH NED",  "GRANT GUS",
                                  "CLARK CAROL", "BAKER BOB", "DAVIS DAN", "FOX FRED"};

INSTANTIATE_TEST_SUITE_P(Cases, SeekInTownRange,
                         testing::Values(SeekCase{"city prefix alone, from a town that later towns begin with",
                                                  Form().city("SAL"), kSalInAddressOrder, 1},
                                         SeekCase{"city prefix and street, from the first town",
                                                  Form().city("SALEM").address("MAIN"),
                                                  {"BAKER BOB", "ADAMS ANN", "NASH NED", "GRANT GUS", "DAVIS DAN"},
                                                  0},
                                         SeekCase{"city prefix and street, from a town with more streets",
                                                  Form().city("SALEM").address("MAIN"),
                                                  {"BAKER BOB", "ADAMS ANN", "NASH NED", "GRANT GUS", "DAVIS DAN"},
                                                  1},
                                         SeekCase{"city prefix and street, from a town before the last",
                                                  Form().city("SAL").address("MAIN ST"), kMainStreetInTownOrder, 3}));

}  // namespace
}  // namespace vx
