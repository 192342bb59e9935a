// The count must be exactly the number of listings the search delivers
// (first, then next to the end): for one database, and for merged searches
// whose members share listings, which the merged search delivers once.
#include "search/listing_count.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "base/platform/drives.h"
#include "search/merged/merged_source.h"
#include "support/fixture_databases.h"
#include "support/fixture_expected.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::deliverAll;
using test::describe;
using test::fixtureDosBase;
using test::fixtureForms;
using test::Form;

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

// Members whose listings share their addresses (one town, a few houses) and
// differ only in name, in telephone number or in area code, and members
// that also hold equal listings: the count must still be what the merged
// search delivers, and must find a shared listing exactly where there is one.
class SharedAddresses : public ::testing::Test {
protected:
    // One listing of the town: name, house (0: none), street, area code,
    // seven-digit number.
    struct Listing {
        std::string name;
        int house;
        std::string street;
        std::string area;
        int number;
    };
    using Member = std::vector<Listing>;

    static Member townOf(const std::function<Listing(int)>& listing, int count = 40) {
        Member member;
        for (int i = 0; i < count; ++i) member.push_back(listing(i));
        return member;
    }
    static Listing adams(int i) {
        return {"ADAMS " + std::to_string(i), i % 5, i % 2 ? "MAIN" : "OAK", "312", 5551000 + i};
    }

    std::string build(const std::string& name, const Member& member) const {
        std::string csv =
            "name,house_number,street,street_type,suffix,city,state,zip,area_code,phone,kind,"
            "employee_code,pub_year_code,sic_codes\n";
        for (const Listing& l : member) {
            csv += l.name + "," + (l.house == 0 ? "" : std::to_string(l.house)) + "," + l.street +
                   ",ST,,MAPLETON,IL,60601," + l.area + "," + std::to_string(l.number) + ",R,0,5,\n";
        }
        dir_.write(name + ".csv", csv);
        const std::string command = std::string(VX_BIN_DIR) + "/vorlaxen-mkdb --format 2 --title T " +
                                    dir_.file(name + ".csv") + " " + dir_.file(name) + " >/dev/null 2>&1";
        EXPECT_EQ(test::runShell(command).status, 0) << name;
        return platform::dosPathOfHost(dir_.file(name));
    }

    test::TempDir dir_;
};

TEST_F(SharedAddresses, CountsWhatTheMergedSearchDelivers) {
    const Member a = townOf(adams);
    const Member otherNames = townOf([](int i) {
        Listing l = adams(i);
        l.name = "BAKER " + std::to_string(i);
        return l;
    });
    const Member otherNumbers = townOf([](int i) {
        Listing l = adams(i);
        l.number += 1000;
        return l;
    });
    const Member otherArea = townOf([](int i) {
        Listing l = adams(i);
        l.area = "217";
        return l;
    });
    // Every third listing equal to one of a's, the others at its addresses,
    // and names that sort first, so that equal listings are not equal in
    // record number too.
    const Member someEqual = townOf(
        [](int i) {
        Listing l = adams(i % 40);
        if (i >= 40) l.name = "AARON " + std::to_string(i);
        if (i % 3 != 0) l.number += 2000;
        return l;
        },
        50);
    const std::map<std::string, Member> members = {
        {"A", a}, {"NAMES", otherNames}, {"NUMBERS", otherNumbers}, {"AREA", otherArea}, {"EQUAL", someEqual}};
    std::map<std::string, std::string> bases;
    for (const auto& [name, member] : members) bases[name] = build(name, member);

    struct Case {
        std::vector<std::string> members;
        bool shares;  // whether the town's search meets an equal listing
    };
    const Case cases[] = {
        {{"A", "NAMES"}, false}, {{"A", "NUMBERS"}, false},
        {{"A", "AREA"}, false},  {{"A", "NAMES", "NUMBERS", "AREA"}, false},
        {{"A", "EQUAL"}, true},  {{"NUMBERS", "A", "AREA", "EQUAL"}, true},
    };
    const SearchFormTexts forms[] = {
        Form().city("MAPLETON"), Form().city("MAPLE"),   Form().name("ADAMS"),
        Form().name(" 1"),       Form().phone("312555"), Form().city("MAPLETON").address("MAIN"),
    };
    const std::atomic<bool> never{false};
    for (const Case& c : cases) {
        MergedSource merged;
        std::string what;
        for (const std::string& name : c.members) {
            merged.add(std::make_unique<Format2Database>(bases[name]));
            what += name + " ";
        }
        ListingCount count(merged);
        ASSERT_TRUE(count.canCount()) << what;
        for (const SearchFormTexts& form : forms) {
            SCOPED_TRACE(what + describe(form));
            const ListingRecord query = buildQuery(form);
            const std::size_t delivered = deliverAll(merged, query).size();
            // One thread reads the members' files by a scan; more, each
            // member by reads of its own (the files are too small to cut).
            for (unsigned threads : {1u, 0u}) {
                const CountResult counted = count.run(query, never, threads);
                EXPECT_EQ(counted.listings, delivered) << threads << " threads";
                EXPECT_EQ(counted.end, ScanEnd::EndOfResults);
            }
            if (form.city == "MAPLETON" && form.address.empty()) {
                std::size_t sum = 0;
                for (const std::string& name : c.members) sum += members.at(name).size();
                EXPECT_EQ(sum > delivered, c.shares) << "the members built are not what the case says";
            }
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
