// Counting from an index alone must give exactly the number a search
// delivers: checked on every search query of the fixtures that an index
// answers by itself (a city alone, a telephone number or prefix, one SIC
// code), and refused for queries with any other criterion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture_databases.h"
#include "support/fixture_expected.h"

namespace vx {
namespace {

using test::deliverAll;
using test::fixtureForms;
using test::Form;

std::uint64_t countOfSearch(ListingDatabase& database, const ListingRecord& query) {
    return deliverAll(database, query, SearchKind::SearchNamesOnly).size();
}

void expectIndexCountsAgree(ListingDatabase& database, const std::string& folder) {
    std::vector<SearchFormTexts> forms = fixtureForms(folder);
    ASSERT_FALSE(forms.empty()) << folder;
    int answered = 0;
    for (const SearchFormTexts& form : forms) {
        ListingRecord query = buildQuery(form);
        database.start(&query, SearchKind::SearchNamesOnly);
        std::optional<std::uint64_t> counted = database.countFromIndex();
        if (!counted) continue;
        ++answered;
        EXPECT_EQ(*counted, countOfSearch(database, query))
            << folder << " name '" << form.name << "' city '" << form.city << "' phone '" << form.phone << "' sic '"
            << form.sic << "'";
    }
    EXPECT_GE(answered, 5) << folder << ": too few queries qualify for the test to mean much";
}

TEST(IndexCount, AgreesWithTheSearchOnEveryFixtureQueryThatQualifies) {
    expectIndexCountsAgree(*test::openFormat2(), "fmt2");
    expectIndexCountsAgree(*test::openFormat3(), "fmt3");
}

// Further cases on the format 2 fixture: prefixes of a telephone number,
// a city prefix of several towns, unknown values.
TEST(IndexCount, AgreesOnPrefixesAndUnknownValues) {
    auto database = test::openFormat2();
    const SearchFormTexts forms[] = {
        Form().phone("8023"), Form().phone("802311"), Form().phone("8023110697"), Form().phone("9999"),
        Form().city("E"),     Form().city("GRAND"),   Form().city("QQQ"),         Form().sic("7"),
        Form().sic("72"),     Form().sic("0000"),
    };
    for (const SearchFormTexts& form : forms) {
        ListingRecord query = buildQuery(form);
        database->start(&query, SearchKind::Search);
        std::optional<std::uint64_t> counted = database->countFromIndex();
        ASSERT_TRUE(counted) << form.city << form.phone << form.sic;
        EXPECT_EQ(*counted, countOfSearch(*database, query)) << form.city << form.phone << form.sic;
    }
}

// Any criterion the index does not answer, or a browse, leaves the count to
// the search.
TEST(IndexCount, RefusesQueriesWithOtherCriteria) {
    auto database = test::openFormat2();
    const SearchFormTexts forms[] = {
        Form().city("ERIE").limit(LimitChoice::Business),
        Form().city("ERIE").sic("7216"),
        Form().city("ERIE").state("NY"),
        Form().city("GRAND").address("BEACH PL"),
        Form().city("ERIE").phone("8023"),
        Form().phone("802").zip("05"),
        Form().sic("7216 8111"),
        Form().sic("7216").state("CA"),
        Form().name("BOYD"),
        Form().name(" JACQUES"),
        Form(),
    };
    for (const SearchFormTexts& form : forms) {
        ListingRecord query = buildQuery(form);
        database->start(&query, SearchKind::Search);
        EXPECT_FALSE(database->countFromIndex()) << form.name << form.city << form.phone << form.sic;
    }
    ListingRecord query = buildQuery(Form().city("ERIE"));
    database->start(&query, SearchKind::BrowseStreet);
    EXPECT_FALSE(database->countFromIndex());
}

}  // namespace
}  // namespace vx
