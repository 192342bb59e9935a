// A count of a name-substring search on several threads must give the
// number the search delivers on one, on every format and with further
// criteria; other searches are left to the one-thread count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/damaged_copy.h"
#include "support/fixture_databases.h"

namespace vx {
namespace {

using test::deliverAll;
using test::Form;

TEST(ParallelCount, AgreesWithTheSearchOnEveryFormat) {
    std::vector<std::unique_ptr<ListingDatabase>> databases;
    databases.push_back(test::openFormat1());
    databases.push_back(test::openFormat2());
    databases.push_back(test::openFormat3());
    const SearchFormTexts forms[] = {
        Form().name(" A"),
        Form().name(" ON"),
        Form().name(" JACQUES"),
        Form().name(" ZZZQ"),
        Form().name(" E").city("E"),
        Form().name(" AN").state("NY"),
        Form().name(" S").limit(LimitChoice::Residential),
        Form().name(" CO").sic("7"),
    };
    int counted = 0;
    for (auto& database : databases) {
        for (const SearchFormTexts& form : forms) {
            SCOPED_TRACE(std::to_string(static_cast<int>(database->type())) + " '" + form.name + "' " + form.city +
                         form.state + form.sic);
            const ListingRecord query = buildQuery(form);
            const std::uint64_t expected = deliverAll(*database, query, SearchKind::SearchNamesOnly).size();
            for (unsigned threads : {2u, 3u, 7u}) {
                database->start(&query, SearchKind::SearchNamesOnly);
                std::optional<std::uint64_t> parallel = database->countInParallel(threads, 0);
                if (!parallel) continue;  // a search with an index, or fewer chunks than threads
                ++counted;
                EXPECT_EQ(*parallel, expected) << threads << " threads";
            }
        }
    }
    EXPECT_GE(counted, 30) << "too few counts ran on threads for the test to mean much";
}

// The count on the calling thread tests the names a block at a time, as the
// threads do, and must give the same numbers.
TEST(ParallelCount, OnTheCallingThreadAgreesWithTheSearch) {
    std::vector<std::unique_ptr<ListingDatabase>> databases;
    databases.push_back(test::openFormat1());
    databases.push_back(test::openFormat2());
    databases.push_back(test::openFormat3());
    const SearchFormTexts forms[] = {Form().name(" A"), Form().name(" JACQUES"), Form().name(" ZZZQ"),
                                     Form().name(" AN").state("NY"), Form().name(" CO").sic("7")};
    int ran = 0;
    for (auto& database : databases) {
        for (const SearchFormTexts& form : forms) {
            SCOPED_TRACE(std::to_string(static_cast<int>(database->type())) + " '" + form.name + "'");
            const ListingRecord query = buildQuery(form);
            const std::uint64_t expected = deliverAll(*database, query, SearchKind::SearchNamesOnly).size();
            database->start(&query, SearchKind::SearchNamesOnly);
            std::optional<std::uint64_t> counted = database->countOnThisThread(0);
            if (!counted) continue;  // a search with an index
            ++ran;
            EXPECT_EQ(*counted, expected);
        }
    }
    EXPECT_GE(ran, 12) << "too few counts ran by names for the test to mean much";
}

// Counted by names or listing by listing, a search that meets a record it
// cannot rebuild has met damage, whatever it counted before.
TEST(ParallelCount, ARecordThatCannotBeRebuiltIsDamage) {
    test::UnreadableBlockCopy copy;
    Format2Database database(copy.basePath());
    const ListingRecord query = buildQuery(Form().name(" A"));
    deliverAll(database, query, SearchKind::SearchNamesOnly);
    ASSERT_TRUE(database.metDamage()) << "the damage is not where the search goes";
    for (unsigned threads : {1u, 2u, 3u}) {
        database.start(&query, SearchKind::SearchNamesOnly);
        EXPECT_FALSE(database.metDamage());
        std::optional<std::uint64_t> counted =
            threads == 1 ? database.countOnThisThread(0) : database.countInParallel(threads, 0);
        ASSERT_TRUE(counted) << threads << " threads";
        EXPECT_TRUE(database.metDamage()) << threads << " threads";
    }
}

TEST(ParallelCount, LeavesOtherSearchesToOneThread) {
    auto database = test::openFormat2();
    const SearchFormTexts forms[] = {Form().name("BO"), Form().city("ERIE"), Form().phone("8023110697"),
                                     Form().name(" A").city("ERIE"), Form().sic("72")};
    for (const SearchFormTexts& form : forms) {
        const ListingRecord query = buildQuery(form);
        database->start(&query, SearchKind::SearchNamesOnly);
        EXPECT_FALSE(database->countInParallel(2, 0)) << form.name << form.city << form.phone << form.sic;
    }
    const ListingRecord query = buildQuery(Form().name(" A"));
    database->start(&query, SearchKind::SearchNamesOnly);
    EXPECT_FALSE(database->countInParallel(1, 0)) << "one thread";
    EXPECT_FALSE(database->countInParallel(2)) << "a small database";
    database->start(&query, SearchKind::BrowseFromName);
    EXPECT_FALSE(database->countInParallel(2, 0)) << "a browse";
}

}  // namespace
}  // namespace vx
