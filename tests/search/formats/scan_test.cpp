// Scanning forward and backward, re-positioning with seek, browses from a
// delivered listing, and the Escape check, over the fixture databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/fixture_databases.h"

namespace vx {
namespace {

using test::deliverAll;
using test::Form;
using test::openFormat1;
using test::openFormat2;
using test::openFormat3;
using test::recordNumbers;

struct ScanCase {
    const char* label;
    SearchFormTexts form;
};

// Name order, each secondary index, an index with the SIC filter.
const ScanCase kFormat2Scans[] = {
    {"name", Form().name("BO")},
    {"phone index", Form().phone("802")},
    {"phone index, whole number", Form().phone("8023110697")},
    {"address index", Form().city("PEORIA")},
    {"address index, street", Form().city("NEW UTICA").address("LOC")},
    {"SIC index", Form().sic("72")},
    {"phone index with SIC filter", Form().phone("802").sic("72")},
    {"name order, criteria only", Form().state("NY")},
};

// seek on a kept result, then previous repeatedly, gives the results before
// it in reverse; seek then next gives the one after it.
void checkSeekAndStep(RecordSource& source, const ListingRecord& query) {
    std::vector<ListingRecord> forward = deliverAll(source, query);
    ASSERT_GE(forward.size(), 2u);
    std::vector<std::int32_t> numbers = recordNumbers(forward);

    ListingRecord listing = forward.back();
    source.seek(listing, true);
    std::vector<std::int32_t> backward;
    while (source.previous(listing)) backward.push_back(listing.recordNumber());
    std::vector<std::int32_t> expected(numbers.rbegin() + 1, numbers.rend());
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(listing.valid, 0);

    for (std::size_t k : {std::size_t{0}, (forward.size() - 2) / 2, forward.size() - 2}) {
        listing = forward[k];
        source.seek(listing, true);
        EXPECT_EQ(listing.recordNumber(), numbers[k]);
        ASSERT_TRUE(source.next(listing));
        EXPECT_EQ(listing.recordNumber(), numbers[k + 1]) << "after seek on result " << k;
    }
    listing = forward.back();
    source.seek(listing, false);
    EXPECT_FALSE(source.next(listing));
    EXPECT_EQ(listing.valid, 0);
}

TEST(DatabaseScan, SeekThenStepForwardAndBackward) {
    auto format2 = openFormat2();
    for (const ScanCase& c : kFormat2Scans) {
        SCOPED_TRACE(c.label);
        checkSeekAndStep(*format2, buildQuery(c.form));
    }
    auto format1 = openFormat1();
    for (SearchFormTexts form : {Form().name("EL"), Form().city("EAST")}) {
        SCOPED_TRACE("format 1 " + form.name + form.city);
        checkSeekAndStep(*format1, buildQuery(form));
    }
    auto format3 = openFormat3();
    SCOPED_TRACE("format 3 phone index");
    checkSeekAndStep(*format3, buildQuery(Form().phone("709")));
}

// The name-substring scan tests the stored names and decodes only the
// listings that hold the text: it must deliver exactly the listings whose
// decoded name holds it, in record order, forward and (after a seek on
// the last) backward, on every format; with a further criterion too.
TEST(DatabaseScan, NameSubstringDeliversEveryListingWhoseNameHoldsIt) {
    struct Case {
        const char* label;
        std::unique_ptr<ListingDatabase> database;
        DatabaseFormat format;
        std::string base;
    };
    std::vector<Case> cases;
    cases.push_back({"format 1", openFormat1(), DatabaseFormat::Residential, "fmt1/FMT1"});
    cases.push_back({"format 2", openFormat2(), DatabaseFormat::ZipCoded, "fmt2/FMT2"});
    cases.push_back({"format 3", openFormat3(), DatabaseFormat::PostalCoded, "fmt3/FMT3"});
    for (Case& c : cases) {
        auto files = DatabaseFiles::open(test::fixtureDosBase(c.base), c.format);
        for (const char* text : {"A", "ON", "SON ", "JACQUES", "&", "ZZZQ"}) {
            SCOPED_TRACE(std::string(c.label) + " '" + text + "'");
            std::vector<std::int32_t> expected;
            ListingRecord listing;
            for (std::int32_t n = 0; n < files->count(); ++n) {
                listing.clear();
                if (files->decode(n, listing) && std::strstr(listing.name, text) != nullptr) expected.push_back(n);
            }
            const ListingRecord query = buildQuery(Form().name(std::string(" ") + text));
            std::vector<ListingRecord> forward = deliverAll(*c.database, query);
            EXPECT_EQ(recordNumbers(forward), expected);
            if (forward.size() < 2) continue;
            listing = forward.back();
            c.database->seek(listing, true);
            std::vector<std::int32_t> backward;
            while (c.database->previous(listing)) backward.push_back(listing.recordNumber());
            EXPECT_EQ(backward, std::vector<std::int32_t>(expected.rbegin() + 1, expected.rend()));
        }
    }
    auto format2 = openFormat2();
    std::vector<ListingRecord> withCity = deliverAll(*format2, buildQuery(Form().name(" JEAN").city("ERIE")));
    for (const ListingRecord& l : withCity) {
        EXPECT_NE(std::strstr(l.name, "JEAN"), nullptr);
        EXPECT_EQ(std::string(l.city).substr(0, 4), "ERIE");
    }
}

// A caller may keep only a listing's number (the merged search does) and
// hand over a record that still holds another listing's fields: the index
// still positions on the listing of that number.
TEST(DatabaseScan, IndexSeekGoesByTheRecordNumber) {
    auto database = openFormat2();
    for (SearchFormTexts form : {Form().phone("802"), Form().city("PEORIA")}) {
        SCOPED_TRACE(form.phone + form.city);
        std::vector<ListingRecord> forward = deliverAll(*database, buildQuery(form));
        ASSERT_GE(forward.size(), 3u);
        for (std::size_t k : {std::size_t{0}, std::size_t{1}, forward.size() - 3}) {
            // The fields of a listing further on in the index.
            ListingRecord stale = forward.back();
            stale.setRecordNumber(forward[k].recordNumber());
            EXPECT_EQ(database->seek(stale, true), 1);
            EXPECT_EQ(stale.recordNumber(), forward[k].recordNumber());
            EXPECT_STREQ(stale.phone, forward[k].phone);
            ASSERT_TRUE(database->next(stale));
            EXPECT_EQ(stale.recordNumber(), forward[k + 1].recordNumber());
        }
    }
}

TEST(DatabaseScan, NameScanStepsBackFromItsEnd) {
    auto database = openFormat2();
    std::vector<ListingRecord> forward = deliverAll(*database, buildQuery(Form().name("BOYD")));
    ASSERT_GE(forward.size(), 2u);
    // deliverAll ended on a next that answered false.
    ListingRecord listing = forward.back();
    ASSERT_TRUE(database->previous(listing));
    EXPECT_EQ(listing.recordNumber(), forward.back().recordNumber());
}

TEST(DatabaseScan, EmptyResultsAndInvalidSeek) {
    auto database = openFormat2();
    ListingRecord query = buildQuery(Form().name("ZZZZQX"));
    database->start(&query, SearchKind::Search);
    ListingRecord listing;
    listing.clear();
    EXPECT_FALSE(database->first(listing));
    EXPECT_FALSE(database->next(listing));
    EXPECT_EQ(listing.valid, 0);

    query = buildQuery(Form().name("BOYD"));
    database->start(&query, SearchKind::Search);
    ASSERT_TRUE(database->first(listing));
    ListingRecord invalid;
    invalid.clear();
    EXPECT_EQ(database->seek(invalid, true), database->listingCount());
    EXPECT_FALSE(database->next(listing));
}

TEST(DatabaseScan, StartWithoutQueryKeepsTheQuery) {
    auto database = openFormat2();
    ListingRecord query = buildQuery(Form().name("BOYD"));
    database->start(&query, SearchKind::Search);
    database->start(nullptr, SearchKind::SearchNamesOnly);
    ListingRecord stored;
    EXPECT_EQ(database->query(stored), SearchKind::SearchNamesOnly);
    EXPECT_STREQ(stored.name, "BOYD");
}

// A browse starts on the very listing it was given.
TEST(DatabaseBrowse, DeliversTheStartingListingFirst) {
    struct Case {
        const char* label;
        RecordSource* database;
        SearchFormTexts form;
        std::size_t result;
        SearchKind kind;
    };
    auto format2 = openFormat2();
    auto format3 = openFormat3();
    const Case cases[] = {
        {"street, city result", format2.get(), Form().city("ERIE"), 1, SearchKind::BrowseStreet},
        {"street, name result", format2.get(), Form().name("BOYD"), 0, SearchKind::BrowseStreet},
        {"phone, name result", format2.get(), Form().name("BOYD"), 3, SearchKind::BrowsePhone},
        {"phone, phone result", format2.get(), Form().phone("8023110697"), 1, SearchKind::BrowsePhone},
        {"name, name result", format2.get(), Form().name("BOYD"), 2, SearchKind::BrowseFromName},
        {"format 3 street", format3.get(), Form().city("PORT GATINEAU"), 2, SearchKind::BrowseStreet},
        {"format 3 phone", format3.get(), Form().name("HOWARD"), 1, SearchKind::BrowsePhone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<ListingRecord> results = deliverAll(*c.database, buildQuery(c.form));
        ASSERT_GT(results.size(), c.result);
        const ListingRecord& from = results[c.result];
        std::vector<ListingRecord> browsed = deliverAll(*c.database, from, c.kind);
        ASSERT_FALSE(browsed.empty());
        if (c.kind == SearchKind::BrowseFromName) {
            EXPECT_STREQ(browsed.front().name, from.name);
        } else {
            EXPECT_EQ(browsed.front().recordNumber(), from.recordNumber());
        }
        if (c.kind == SearchKind::BrowseStreet) {
            for (const ListingRecord& listing : browsed) {
                EXPECT_EQ(std::string(listing.street).rfind(from.street, 0), 0u) << listing.street;
            }
        }
        if (c.kind == SearchKind::BrowsePhone) {
            for (std::size_t i = 1; i < browsed.size(); ++i) {
                EXPECT_LE(std::string(browsed[i - 1].phone), std::string(browsed[i].phone));
            }
        }
    }
}

TEST(DatabaseBrowse, Format1BrowsesByName) {
    auto database = openFormat1();
    std::vector<ListingRecord> results = deliverAll(*database, buildQuery(Form().city("ELMIRA")));
    ASSERT_GE(results.size(), 2u);
    for (SearchKind kind : {SearchKind::BrowseStreet, SearchKind::BrowsePhone}) {
        std::vector<ListingRecord> browsed = deliverAll(*database, results[1], kind);
        ASSERT_FALSE(browsed.empty());
        EXPECT_STREQ(browsed.front().name, results[1].name);
        EXPECT_GT(browsed.size(), 1u);  // the browse runs on past that name
    }
}

bool alwaysEscape() { return true; }

TEST(DatabaseScan, EscapeStopsTheScanAndIsRecorded) {
    auto format1 = openFormat1();
    auto format2 = openFormat2();
    for (RecordSource* database :
         {static_cast<RecordSource*>(format1.get()), static_cast<RecordSource*>(format2.get())}) {
        ListingRecord query = buildQuery(Form().state("NY"));
        database->start(&query, SearchKind::Search);
        ListingRecord listing;
        listing.clear();
        setEscapeCheck(alwaysEscape);
        EXPECT_FALSE(database->first(listing));
        EXPECT_EQ(database->endReason(), ScanEnd::Aborted);
        setEscapeCheck(nullptr);
        EXPECT_TRUE(database->first(listing));
        while (database->next(listing)) {
        }
        EXPECT_EQ(database->endReason(), ScanEnd::EndOfResults);
        EXPECT_FALSE(database->metDamage());
    }
}

}  // namespace
}  // namespace vx
