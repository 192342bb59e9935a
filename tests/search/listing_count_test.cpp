// The count must be exactly the number of listings the search delivers
// (first, then next to the end): for one database, and for merged searches
// whose members share listings, which the merged search delivers once.
#include "search/listing_count.h"

#include <gtest/gtest.h>

#include <thread>

#include "search/merged/merged_source.h"
#include "support/fixture_databases.h"
#include "support/fixture_expected.h"

namespace vx {
namespace {

using test::deliverAll;
using test::describe;
using test::fixtureDosBase;
using test::fixtureForms;

struct CountCase {
    const char* what;
    std::vector<const char*> bases;
};

std::unique_ptr<RecordSource> openSource(const CountCase& c) {
    if (c.bases.size() == 1) return std::make_unique<Format2Database>(fixtureDosBase(c.bases.front()));
    auto merged = std::make_unique<MergedSource>();
    for (const char* base : c.bases) merged->add(std::make_unique<Format2Database>(fixtureDosBase(base)));
    return merged;
}

std::vector<SearchFormTexts> everyFixtureForm() {
    std::vector<SearchFormTexts> forms;
    for (const char* folder : {"merge", "fmt2", "fmt3"}) {
        std::vector<SearchFormTexts> some = fixtureForms(folder);
        forms.insert(forms.end(), some.begin(), some.end());
    }
    // A text inside the names and a whole city: the threaded scan and the
    // index, over members that share listings.
    forms.push_back(SearchFormTexts{" A"});
    forms.push_back(SearchFormTexts{"", "LEXINGTON PARK"});
    return forms;
}

TEST(ListingCount, EqualsWhatTheSearchDelivers) {
    const std::vector<CountCase> cases = {
        {"one database", {"fmt2/FMT2"}},
        {"the merged pair, which shares listings", {"merge/mrga/MRGA", "merge/mrgb/MRGB"}},
        {"three members", {"merge/mrga/MRGA", "fmt2/FMT2", "merge/mrgb/MRGB"}},
    };
    const std::vector<SearchFormTexts> forms = everyFixtureForm();
    const std::atomic<bool> never{false};
    for (const CountCase& c : cases) {
        std::unique_ptr<RecordSource> source = openSource(c);
        ListingCount count(*source);
        ASSERT_TRUE(count.canCount()) << c.what;
        std::size_t shared = 0;
        for (const SearchFormTexts& form : forms) {
            SCOPED_TRACE(std::string(c.what) + ": " + describe(form));
            const ListingRecord query = buildQuery(form);
            const std::size_t delivered = deliverAll(*source, query).size();
            const CountResult counted = count.run(query, never);
            EXPECT_EQ(counted.listings, delivered);
            EXPECT_EQ(counted.end, ScanEnd::EndOfResults);
            if (c.bases.size() > 1) {
                std::size_t sum = 0;
                for (const char* base : c.bases) {
                    Format2Database member(fixtureDosBase(base));
                    sum += deliverAll(member, query).size();
                }
                shared += sum - delivered;
            }
        }
        if (c.bases.size() > 1) {
            EXPECT_GT(shared, 0u) << c.what << ": no query met a shared listing";
        }
    }
}

// The count runs on a thread of its own beside a search of the same source;
// a stop flag set from outside ends it as aborted.
TEST(ListingCount, RunsBesideTheSourcesSearchAndStopsOnTheFlag) {
    MergedSource merged;
    merged.add(std::make_unique<Format2Database>(fixtureDosBase("merge/mrga/MRGA")));
    merged.add(std::make_unique<Format2Database>(fixtureDosBase("merge/mrgb/MRGB")));
    const ListingRecord query = buildQuery(SearchFormTexts{"J"});
    const std::size_t delivered = deliverAll(merged, query).size();

    ListingCount count(merged);
    std::atomic<bool> never{false};
    CountResult beside;
    std::thread thread([&] { beside = count.run(query, never); });
    EXPECT_EQ(deliverAll(merged, query).size(), delivered);
    thread.join();
    EXPECT_EQ(beside.listings, delivered);

    const std::atomic<bool> stopped{true};
    EXPECT_EQ(count.run(query, stopped).end, ScanEnd::Aborted);
}

TEST(ListingCount, RefusesASourceThatIsNoDatabase) {
    MergedSource empty;
    EXPECT_FALSE(ListingCount(empty).canCount());
}

}  // namespace
}  // namespace vx
