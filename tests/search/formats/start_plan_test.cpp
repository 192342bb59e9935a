// What start derives from a query: the state a residential database infers,
// the index a format-2 database scans, and the queries it knows cannot match.
#include <gtest/gtest.h>

#include <string>

#include "search/formats/builtin_states.h"
#include "search/formats/fixture_databases.h"
#include "search/formats/table_keeping.h"

namespace vx {
namespace {

using testing_support::deliverAll;
using testing_support::openFormat1;
using testing_support::openFormat2;
using testing_support::openFormat3;

TEST(BuiltinStates, AreaCodesAndZipPrefixes) {
    struct Case {
        const char* area;
        const char* state;  // null: none
    } areas[] = {{"212", "NY"}, {"205", "AL"}, {"307", "WY"}, {"818", "CA"}, {"000", nullptr},
                 {"21", nullptr}};
    for (const Case& c : areas) {
        const char* state = stateOfAreaCode(c.area);
        EXPECT_EQ(state ? std::string(state) : "-", c.state ? c.state : "-") << c.area;
    }
    struct ZipCase {
        int prefix;
        const char* state;
    } zips[] = {{1, "MA"}, {10, "NY"}, {45, "OH"}, {98, "WA"}, {0, nullptr}, {71, nullptr},
                {99, nullptr}, {100, nullptr}, {-1, nullptr}};
    for (const ZipCase& c : zips) {
        const char* state = stateOfZipPrefix(c.prefix);
        EXPECT_EQ(state ? std::string(state) : "-", c.state ? c.state : "-") << c.prefix;
    }
}

TEST(Format1StartPlan, StateInferredFromAreaCodeThenZipPrefix) {
    struct Case {
        SearchFormTexts form;
        const char* storedState;
    } cases[] = {
        {{.state = "", .phone = "212"}, "NY"},
        {{.state = "", .phone = "2125550100"}, "NY"},
        {{.state = "", .phone = "21"}, ""},        // too short for an area code
        {{.state = "", .phone = "000"}, ""},       // not in the table
        {{.state = "CA", .phone = "212"}, "CA"},   // a typed state stays
        {{.zip = "45"}, "OH"},
        {{.zip = "4"}, ""},                        // one digit is no prefix
        {{.zip = "71"}, ""},                       // a prefix the table leaves empty
        {{.zip = "10", .phone = "000"}, "NY"},     // the zip prefix after a failed area code
        {{.zip = "45", .phone = "212"}, "NY"},     // the area code first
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

TEST(Format1StartPlan, StreetAndPhoneBrowsesBecomeNameBrowses) {
    auto database = openFormat1();
    ListingRecord listing = buildQuery({.name = "ELLIOTT", .city = "ELMIRA"});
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
    std::size_t elliott = count({.name = "ELLIOTT"});
    ASSERT_GT(elliott, 0u);
    EXPECT_EQ(count({.name = "ELLIOTT", .limit = LimitChoice::Business}), 0u);
    EXPECT_EQ(count({.name = "ELLIOTT", .limit = LimitChoice::Residential}), elliott);
    // A leading blank searches inside names: every ELLIOTT is among them.
    EXPECT_GE(count({.name = " ELLIOTT"}), elliott);
    ListingRecord query = buildQuery({.name = "ELLIOTT"});
    database->start(&query, SearchKind::Search);
    EXPECT_TRUE(database->plan().onlyName);
    query = buildQuery({.name = "ELLIOTT", .city = "E"});
    database->start(&query, SearchKind::Search);
    EXPECT_FALSE(database->plan().onlyName);
}

TEST(Format1Search, NamesOnlyFillsOnlyNameAndRecordNumber) {
    auto database = openFormat1();
    ListingRecord query = buildQuery({.name = "ELLIOTT"});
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
        {{.name = "B", .phone = "000"}, true},
        {{.name = "BO", .state = "QQ"}, true},
        {{.city = "QQQ"}, true},
        {{.name = "B", .zip = "00"}, true},
        {{.name = "B", .phone = "802"}, false},
        {{.name = "BO", .state = "VT"}, false},
        {{.city = "ERIE"}, false},
        {{.name = "B", .zip = "05"}, false},
    };
    auto database = openFormat2();
    for (const Case& c : cases) {
        ListingRecord query = buildQuery(c.form);
        std::size_t delivered = deliverAll(*database, query).size();
        EXPECT_EQ(database->plan().impossible, c.impossible) << c.form.name << c.form.city;
        if (c.impossible) EXPECT_EQ(delivered, 0u);
    }
}

TEST(Format3StartPlan, PostalCodesAreNotCheckedAgainstTheAreaTable) {
    auto database = openFormat3();
    ListingRecord query = buildQuery({.name = "H", .zip = "00"});
    database->start(&query, SearchKind::Search);
    EXPECT_FALSE(database->plan().impossible);
    EXPECT_EQ(database->type(), 5);
}

TEST(Format2StartPlan, IndexChoice) {
    struct Case {
        SearchFormTexts form;
        SearchKind kind;
        ActiveIndex index;
        bool sicFilter;
    } cases[] = {
        {{.name = "BOYD"}, SearchKind::Search, ActiveIndex::None, false},
        {{.phone = "818"}, SearchKind::Search, ActiveIndex::None, false},
        {{.phone = "8023"}, SearchKind::Search, ActiveIndex::Phone, false},
        {{.phone = "8023110697"}, SearchKind::Search, ActiveIndex::Phone, false},
        {{.name = "BOYD", .phone = "210455"}, SearchKind::Search, ActiveIndex::None, false},
        {{.name = "BOYD", .phone = "2104550"}, SearchKind::Search, ActiveIndex::Phone, false},
        {{.city = "ERIE"}, SearchKind::Search, ActiveIndex::Address, false},
        {{.name = "YOU", .city = "ERIE"}, SearchKind::Search, ActiveIndex::None, false},
        {{.city = "ERIE", .phone = "8023"}, SearchKind::Search, ActiveIndex::Phone, false},
        {{.sic = "7216"}, SearchKind::Search, ActiveIndex::Sic, false},
        {{.city = "JACKSON", .sic = "7216"}, SearchKind::Search, ActiveIndex::Address, true},
        {{.phone = "8023", .sic = "72"}, SearchKind::Search, ActiveIndex::Phone, true},
        {{.name = "EC", .sic = "21"}, SearchKind::Search, ActiveIndex::None, false},
        {{.name = "BOYD", .sic = "9999"}, SearchKind::Search, ActiveIndex::None, false},
        {{.sic = "9999"}, SearchKind::Search, ActiveIndex::None, false},
        {{.name = "BOYD", .city = "ERIE"}, SearchKind::BrowseStreet, ActiveIndex::Address, false},
        {{.name = "BOYD"}, SearchKind::BrowsePhone, ActiveIndex::Phone, false},
        {{.name = "BOYD", .city = "ERIE"}, SearchKind::BrowseFromName, ActiveIndex::None, false},
    };
    auto database = openFormat2();
    for (const Case& c : cases) {
        ListingRecord query = buildQuery(c.form);
        database->start(&query, c.kind);
        SCOPED_TRACE(c.form.name + "|" + c.form.city + "|" + c.form.phone + "|" + c.form.sic);
        EXPECT_EQ(database->plan().activeIndex, c.index);
        EXPECT_EQ(!database->sicFilter().empty(), c.sicFilter);
        ListingRecord stored;
        database->query(stored);
        if (c.index == ActiveIndex::Phone || c.index == ActiveIndex::Address) {
            if (c.kind == SearchKind::Search) EXPECT_EQ(stored.recordNumber(), -1);
        }
    }
}

TEST(TableKeeping, FreeMemoryAndTableSize) {
    struct Case {
        std::uint32_t available;
        std::uint32_t fileLength;
        std::int32_t entries;
        TableKeeping keeping;
    } cases[] = {
        {16000000, 100000, 5000, TableKeeping::Whole},
        {1257472, 100000, 5000, TableKeeping::Whole},
        {1257471, 100000, 5000, TableKeeping::MemoryFile},
        {614400, 100000, 5000, TableKeeping::MemoryFile},
        {614399, 1000, 10, TableKeeping::Disk},
        // A table too large for the memory that is free stays on disk
        // whatever the thresholds say.
        {3000000, 1000000, 50000, TableKeeping::MemoryFile},
        {3000000, 2000000, 50000, TableKeeping::Disk},
        {16000000, 5000000, 100000, TableKeeping::MemoryFile},
        {16000000, 9000000, 100000, TableKeeping::Disk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseTableKeeping(c.available, c.fileLength, c.entries), c.keeping)
            << c.available << " free, " << c.fileLength << " bytes";
    }
}

}  // namespace
}  // namespace vx
