// What start derives from a query: the state a residential database infers,
// the index a format-2 database scans, and the queries it knows cannot match.
#include <gtest/gtest.h>

#include <string>

#include "search/database/table_holding.h"
#include "search/formats/builtin_states.h"
#include "support/fixture_databases.h"

namespace vx {
namespace {

using test::deliverAll;
using test::Form;
using test::openFormat1;
using test::openFormat2;
using test::openFormat3;

TEST(BuiltinStates, AreaCodesAndZipPrefixes) {
    struct Case {
        const char* area;
        const char* state;  // null: none
    } areas[] = {{"212", "NY"}, {"205", "AL"}, {"307", "WY"}, {"818", "CA"}, {"000", nullptr}, {"21", nullptr}};
    for (const Case& c : areas) {
        const char* state = stateOfAreaCode(c.area);
        EXPECT_EQ(state ? std::string(state) : "-", c.state ? c.state : "-") << c.area;
    }
    struct ZipCase {
        int prefix;
        const char* state;
    } zips[] = {{1, "MA"},     {10, "NY"},    {45, "OH"},     {98, "WA"},   {0, nullptr},
                {71, nullptr}, {99, nullptr}, {100, nullptr}, {-1, nullptr}};
    for (const ZipCase& c : zips) {
        const char* state = stateOfZipPrefix(c.prefix);
        EXPECT_EQ(state ? std::string(state) : "-", c.state ? c.state : "-") << c.prefix;
    }
}

TEST(ScanPlan, NumberRangeOfTheTypedDigits) {
    struct Case {
        const char* phone;
        std::uint32_t low, high;
    } cases[] = {
        {"8023110697", 3110697, 3110697},
        {"802927", 9270000, 9279999},
        {"8024", 4000000, 4999999},
        {"802", 0, 9999999},
    };
    for (const Case& c : cases) {
        std::uint32_t low = 1;
        std::uint32_t high = 1;
        numberRange(c.phone, low, high);
        EXPECT_EQ(low, c.low) << c.phone;
        EXPECT_EQ(high, c.high) << c.phone;
    }
}

TEST(Format1StartPlan, StateInferredFromAreaCodeThenZipPrefix) {
    struct Case {
        SearchFormTexts form;
        const char* storedState;
    } cases[] = {
        {Form().phone("212"), "NY"},
        {Form().phone("2125550100"), "NY"},
        {Form().phone("21"), ""},                 // too short for an area code
        {Form().phone("000"), ""},                // not in the table
        {Form().state("CA").phone("212"), "CA"},  // a typed state stays
        {Form().zip("45"), "OH"},
        {Form().zip("4"), ""},                  // one digit is no prefix
        {Form().zip("71"), ""},                 // a prefix the table leaves empty
        {Form().zip("10").phone("000"), "NY"},  // the zip prefix after a failed area code
        {Form().zip("45").phone("212"), "NY"},  // the area code first
    };
    auto database = openFormat1();
    for (const Case& c : cases) {
        ListingRecord query = buildQuery(c.form);
        database->start(&query, SearchKind::Search);
        ListingRecord stored;
        database->query(stored);
        EXPECT_STREQ(stored.state, c.storedState) << c.form.phone << " / " << c.form.zip;
        EXPECT_EQ(database->plan().stateGiven, c.storedState[0] != 0);
    }
}

// Only a zip whose first two characters are digits gives a state; read as
// a number, each of these gave one (literal).
TEST(Format1StartPlan, NoStateFromAZipThatDoesNotBeginWithTwoDigits) {
    struct Case {
        const char* zip;
        const char* literalState;
    } cases[] = {
        {"1A234", "MA"},  // "1A" read as 1
        {"4X", "ME"},     // "4X" read as 4
        {"5-123", "VT"},  // "5-" read as 5
        {"+1234", "MA"},  // "+1" read as 1
    };
    auto database = openFormat1();
    for (const Case& c : cases) {
        ListingRecord query = buildQuery(Form().zip(c.zip));
        database->start(&query, SearchKind::Search);
        ListingRecord stored;
        database->query(stored);
        EXPECT_STREQ(stored.state, "") << c.zip << " (was " << c.literalState << ")";
        EXPECT_FALSE(database->plan().stateGiven) << c.zip;
    }
}

TEST(Format1StartPlan, StreetAndPhoneBrowsesBecomeNameBrowses) {
    auto database = openFormat1();
    ListingRecord listing = buildQuery(Form().name("ELLIOTT").city("ELMIRA"));
    for (SearchKind kind : {SearchKind::BrowseStreet, SearchKind::BrowsePhone}) {
        database->start(&listing, kind);
        ListingRecord stored;
        EXPECT_EQ(database->query(stored), SearchKind::BrowseFromName);
        EXPECT_STREQ(stored.name, "ELLIOTT");
        EXPECT_STREQ(stored.city, "");
    }
}

TEST(Format1Search, LimitAndSubstringAndOnlyName) {
    auto database = openFormat1();
    auto count = [&](const SearchFormTexts& form) { return deliverAll(*database, buildQuery(form)).size(); };
    std::size_t elliott = count(Form().name("ELLIOTT"));
    ASSERT_GT(elliott, 0u);
    EXPECT_EQ(count(Form().name("ELLIOTT").limit(LimitChoice::Business)), 0u);
    EXPECT_EQ(count(Form().name("ELLIOTT").limit(LimitChoice::Residential)), elliott);
    // A leading blank searches inside names: every ELLIOTT is among them.
    EXPECT_GE(count(Form().name(" ELLIOTT")), elliott);
    ListingRecord query = buildQuery(Form().name("ELLIOTT"));
    database->start(&query, SearchKind::Search);
    EXPECT_TRUE(database->plan().onlyName);
    query = buildQuery(Form().name("ELLIOTT").city("E"));
    database->start(&query, SearchKind::Search);
    EXPECT_FALSE(database->plan().onlyName);
}

TEST(Format1Search, NamesOnlyFillsOnlyNameAndRecordNumber) {
    auto database = openFormat1();
    ListingRecord query = buildQuery(Form().name("ELLIOTT"));
    for (SearchKind kind : {SearchKind::SearchNamesOnly, SearchKind::Search}) {
        database->start(&query, kind);
        ListingRecord listing;
        listing.clear();
        setField(listing.city, "UNTOUCHED");
        listing.setRecordNumber(-5);
        ASSERT_TRUE(database->first(listing));
        EXPECT_EQ(listing.valid, 1);
        EXPECT_EQ(std::string(listing.name, 7), "ELLIOTT");
        EXPECT_GE(listing.recordNumber(), 0);
        if (kind == SearchKind::SearchNamesOnly) {
            EXPECT_STREQ(listing.city, "UNTOUCHED");
        } else {
            EXPECT_STRNE(listing.city, "UNTOUCHED");
        }
    }
}

TEST(Format2StartPlan, UnknownValuesMakeTheSearchImpossible) {
    struct Case {
        SearchFormTexts form;
        bool impossible;
    } cases[] = {
        {Form().name("B").phone("000"), true},
        {Form().name("BO").state("QQ"), true},
        {Form().city("QQQ"), true},
        {Form().name("B").zip("00"), true},
        {Form().name("B").phone("802"), false},
        {Form().name("BO").state("VT"), false},
        {Form().city("ERIE"), false},
        {Form().name("B").zip("05"), false},
    };
    auto database = openFormat2();
    for (const Case& c : cases) {
        ListingRecord query = buildQuery(c.form);
        std::size_t delivered = deliverAll(*database, query).size();
        EXPECT_EQ(database->plan().impossible, c.impossible) << c.form.name << c.form.city;
        if (c.impossible) {
            EXPECT_EQ(delivered, 0u);
        }
    }
}

TEST(Format3StartPlan, PostalCodesAreNotCheckedAgainstTheAreaTable) {
    auto database = openFormat3();
    ListingRecord query = buildQuery(Form().name("H").zip("00"));
    database->start(&query, SearchKind::Search);
    EXPECT_FALSE(database->plan().impossible);
    EXPECT_EQ(database->type(), SourceType::Format3);
}

// The shell and the saved settings know the sources by these numbers.
TEST(SourceTypes, EachFormatAnswersItsNumber) {
    EXPECT_EQ(static_cast<int>(openFormat1()->type()), 1);
    EXPECT_EQ(static_cast<int>(openFormat2()->type()), 2);
    EXPECT_EQ(static_cast<int>(openFormat3()->type()), 5);
    EXPECT_EQ(static_cast<int>(SourceType::Merged), 3);
    EXPECT_EQ(static_cast<int>(SourceType::TagSet), 4);
}

TEST(Format2StartPlan, IndexChoice) {
    struct Case {
        SearchFormTexts form;
        SearchKind kind;
        ActiveIndex index;
        bool sicFilter;
    } cases[] = {
        {Form().name("BOYD"), SearchKind::Search, ActiveIndex::None, false},
        {Form().phone("818"), SearchKind::Search, ActiveIndex::None, false},
        {Form().phone("8023"), SearchKind::Search, ActiveIndex::Phone, false},
        {Form().phone("8023110697"), SearchKind::Search, ActiveIndex::Phone, false},
        {Form().name("BOYD").phone("210455"), SearchKind::Search, ActiveIndex::None, false},
        {Form().name("BOYD").phone("2104550"), SearchKind::Search, ActiveIndex::Phone, false},
        {Form().city("ERIE"), SearchKind::Search, ActiveIndex::Address, false},
        {Form().name("YOU").city("ERIE"), SearchKind::Search, ActiveIndex::None, false},
        {Form().city("ERIE").phone("8023"), SearchKind::Search, ActiveIndex::Phone, false},
        {Form().sic("7216"), SearchKind::Search, ActiveIndex::Sic, false},
        {Form().city("JACKSON").sic("7216"), SearchKind::Search, ActiveIndex::Address, true},
        {Form().phone("8023").sic("72"), SearchKind::Search, ActiveIndex::Phone, true},
        {Form().name("EC").sic("21"), SearchKind::Search, ActiveIndex::None, false},
        {Form().name("BOYD").sic("9999"), SearchKind::Search, ActiveIndex::None, false},
        {Form().sic("9999"), SearchKind::Search, ActiveIndex::None, false},
        {Form().name("BOYD").city("ERIE"), SearchKind::BrowseStreet, ActiveIndex::Address, false},
        {Form().name("BOYD"), SearchKind::BrowsePhone, ActiveIndex::Phone, false},
        {Form().name("BOYD").city("ERIE"), SearchKind::BrowseFromName, ActiveIndex::None, false},
    };
    auto database = openFormat2();
    for (const Case& c : cases) {
        ListingRecord query = buildQuery(c.form);
        database->start(&query, c.kind);
        SCOPED_TRACE(c.form.name + "|" + c.form.city + "|" + c.form.phone + "|" + c.form.sic);
        EXPECT_EQ(database->plan().activeIndex, c.index);
        EXPECT_EQ(database->usesSicFilter(), c.sicFilter);
        ListingRecord stored;
        database->query(stored);
        bool freshIndexSearch =
            c.kind == SearchKind::Search && (c.index == ActiveIndex::Phone || c.index == ActiveIndex::Address);
        if (freshIndexSearch) {
            EXPECT_EQ(stored.recordNumber(), -1);
        }
    }
}

// Beside another index the SIC code filters by the postings of the first
// code that begins with it; inside a name scan it is found anywhere in the
// listing's codes.
TEST(Format2Search, SicFilterTakesTheIndexedCodesOnly) {
    auto database = openFormat2();
    EXPECT_TRUE(deliverAll(*database, Form().city("AURORA").sic("21")).empty());
    EXPECT_TRUE(database->usesSicFilter());
    EXPECT_TRUE(database->sicFilter().empty());
    EXPECT_FALSE(deliverAll(*database, Form().name("VIRGINIAS").sic("21")).empty());
    std::vector<ListingRecord> filtered = deliverAll(*database, Form().city("JACKSON").sic("7216"));
    ASSERT_FALSE(filtered.empty());
    for (const ListingRecord& listing : filtered) {
        EXPECT_EQ(std::string(listing.city).rfind("JACKSON", 0), 0u);
        EXPECT_NE(std::string(listing.sicCodes).find("7216"), std::string::npos);
    }
}

TEST(TableHolding, FreeMemoryAndTableSize) {
    struct Case {
        std::uint32_t available;
        std::uint32_t fileLength;
        std::int32_t entries;
        TableHolding holding;
    } cases[] = {
        {16000000, 100000, 5000, TableHolding::Whole},
        {1257472, 100000, 5000, TableHolding::Whole},
        {1257471, 100000, 5000, TableHolding::MemoryFile},
        {614400, 100000, 5000, TableHolding::MemoryFile},
        {614399, 1000, 10, TableHolding::Disk},
        // A table too large for the memory that is free stays on disk
        // whatever the thresholds say.
        {3000000, 1000000, 50000, TableHolding::MemoryFile},
        {3000000, 2000000, 50000, TableHolding::Disk},
        {16000000, 5000000, 100000, TableHolding::MemoryFile},
        {16000000, 9000000, 100000, TableHolding::Disk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseTableHolding(c.available, c.fileLength, c.entries), c.holding)
            << c.available << " free, " << c.fileLength << " bytes";
    }
}

}  // namespace
}  // namespace vx
