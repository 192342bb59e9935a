// Searches by sound and spelling on the independent fixture databases, which
// have no sound index (so the search scans), on the same databases rebuilt
// by vorlaxen-mkdb (which answers from the index it writes), and on a
// fixture beside an index of another build (which must be refused): every
// query must deliver exactly the listings a plain test of the rule over
// every listing finds, in record order, and count them alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "search/formats/listing_database.h"
#include "search/formats/open_database.h"
#include "search/query/search_form.h"
#include "search/sounds/double_metaphone.h"
#include "search/sounds/edit_distance.h"
#include "support/rebuilt_fixture.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::runShell;
using test::ShellResult;

// The fixtures but the second member of the merged pair, which is built
// like the first.
using Fixture = test::FixtureDatabase;
const std::vector<Fixture> kFixtures(test::fixtureDatabases().begin(), test::fixtureDatabases().begin() + 4);

std::string fixtures() { return VX_FIXTURES_DIR; }

std::string dosPath(const std::string& host) {
    std::string path = fs::absolute(host).lexically_normal().string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return "C:" + path;
}

// The rule, written out plainly: the typed first word against the
// listing's, by any shared code or by the edit distance its length allows;
// the rest typed must begin the rest of the name.
bool ruleMatches(const std::string& typed, const std::string& listing) {
    std::string text = typed.substr(std::min(typed.find_first_not_of(' '), typed.size()));
    const std::size_t blank = text.find(' ');
    const std::string word = text.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : text.substr(blank + 1);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    const std::size_t listingBlank = listing.find(' ');
    const std::string listingWord = listing.substr(0, listingBlank);
    const std::string listingRest = listingBlank == std::string::npos ? "" : listing.substr(listingBlank + 1);

    const PhoneticCodes a = doubleMetaphone(word);
    const PhoneticCodes b = doubleMetaphone(listingWord);
    bool byCode = false;
    for (const std::string& x : {a.primary, a.alternate}) {
        for (const std::string& y : {b.primary, b.alternate}) byCode = byCode || (!x.empty() && x == y);
    }
    const std::size_t bound = word.size() <= 3 ? 0 : word.size() <= 7 ? 1 : 2;
    const bool bySpelling = editDistance(word, listingWord) <= bound;
    return (byCode || bySpelling) && listingRest.starts_with(rest);
}

std::vector<std::int32_t> deliveredNumbers(RecordSource& source, const ListingRecord& query) {
    source.start(&query, SearchKind::Search);
    std::vector<std::int32_t> numbers;
    ListingRecord listing;
    listing.clear();
    for (bool found = source.first(listing); found; found = source.next(listing)) {
        numbers.push_back(listing.recordNumber());
    }
    return numbers;
}

class SoundsLikeFixtures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        for (const Fixture& f : kFixtures) {
            const ShellResult built = test::rebuildFixture(f, rebuiltHost(f));
            ASSERT_EQ(built.status, 0) << f.folder << ": " << built.out;
        }
        // A fixture's own files beside the sound index of its rebuilt copy:
        // the same listings, another build.
        const Fixture& fmt2 = kFixtures[1];
        fs::create_directories(dir_->file("stale"));
        for (const fs::directory_entry& file : fs::directory_iterator(fixtures() + "/fmt2")) {
            fs::copy_file(file.path(), dir_->file("stale/" + file.path().filename().string()));
        }
        fs::copy_file(rebuiltHost(fmt2) + ".SLX", dir_->file("stale/FMT2.SLX"));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string rebuiltHost(const Fixture& f) {
        return dir_->file(std::string("rebuilt/") + f.folder + "/" + f.base);
    }

    struct Opened {
        std::unique_ptr<RecordSource> source;
        ListingDatabase* database = nullptr;
        std::vector<std::string> names;  // by record number
    };

    static Opened open(int format, const std::string& hostBase) {
        Opened opened;
        std::string problem;
        opened.source = openDatabase(static_cast<std::uint8_t>(format), dosPath(hostBase), &problem);
        EXPECT_TRUE(opened.source) << hostBase << ": " << problem;
        if (!opened.source) return opened;
        opened.database = dynamic_cast<ListingDatabase*>(opened.source.get());
        ListingRecord empty;
        empty.clear();
        opened.source->start(&empty, SearchKind::Search);
        ListingRecord listing;
        listing.clear();
        for (bool found = opened.source->first(listing); found; found = opened.source->next(listing)) {
            EXPECT_EQ(listing.recordNumber(), static_cast<std::int32_t>(opened.names.size()));
            opened.names.emplace_back(listing.name);
        }
        return opened;
    }

    // Typed texts drawn from the database's own names: a sample of first
    // words, each as spelt, misspelt (two letters swapped, one dropped) and
    // with the start of a listing's rest, and a few fixed ones.
    static std::vector<std::string> queriesFor(const std::vector<std::string>& names) {
        std::set<std::string> texts = {"SMYTHE", "MEYER",     "KATHERINE", "A-1",     "ZZZZZZZZ",
                                       "JONSON", "  SMITH J", "O",         "SCHMIDT", "WILIAMS"};
        for (std::size_t n = 0; n < names.size(); n += 23) {
            const std::string& name = names[n];
            const std::size_t blank = name.find(' ');
            const std::string word = name.substr(0, blank);
            if (word.empty()) continue;
            texts.insert(word);
            if (word.size() >= 4) {
                std::string swapped = word;
                std::swap(swapped[1], swapped[2]);
                texts.insert(swapped);
                texts.insert(word.substr(0, word.size() - 1));
            }
            if (blank != std::string::npos && blank + 1 < name.size()) texts.insert(word + " " + name[blank + 1]);
        }
        return {texts.begin(), texts.end()};
    }

    static void expectRuleHolds(const Opened& db, const std::string& label) {
        ASSERT_TRUE(db.database);
        for (const std::string& typed : queriesFor(db.names)) {
            SCOPED_TRACE(label + ": ~" + typed);
            std::vector<std::int32_t> expected;
            for (std::size_t n = 0; n < db.names.size(); ++n) {
                if (ruleMatches(typed, db.names[n])) expected.push_back(static_cast<std::int32_t>(n));
            }
            const ListingRecord query = buildQuery({.name = "~" + typed});
            EXPECT_EQ(deliveredNumbers(*db.source, query), expected);
            db.source->start(&query, SearchKind::SearchNamesOnly);
            if (std::optional<std::uint64_t> counted = db.database->countFromIndex()) {
                EXPECT_EQ(*counted, expected.size());
            }
        }
    }

    static test::TempDir* dir_;
};

test::TempDir* SoundsLikeFixtures::dir_ = nullptr;

TEST_F(SoundsLikeFixtures, WithoutASoundIndexTheScanFollowsTheRule) {
    for (const Fixture& f : kFixtures) {
        const Opened db = open(static_cast<int>(f.format), fixtures() + "/" + f.folder + "/" + f.base);
        expectRuleHolds(db, f.folder);
        db.source->start(nullptr, SearchKind::Search);
        EXPECT_FALSE(db.database->soundIndexInUse()) << f.folder;
    }
}

TEST_F(SoundsLikeFixtures, TheSoundIndexOfTheBuildGivesTheSameListings) {
    for (const Fixture& f : kFixtures) {
        const Opened db = open(static_cast<int>(f.format), rebuiltHost(f));
        expectRuleHolds(db, std::string("rebuilt ") + f.folder);
        const ListingRecord query = buildQuery({.name = "~SMYTHE"});
        db.source->start(&query, SearchKind::Search);
        EXPECT_TRUE(db.database->searchesBySound()) << f.folder;
        EXPECT_TRUE(db.database->soundIndexInUse()) << f.folder;
    }
}

TEST_F(SoundsLikeFixtures, AnIndexOfAnotherBuildIsRefusedAndTheScanUsed) {
    const Opened db = open(2, dir_->file("stale/FMT2"));
    const ListingRecord query = buildQuery({.name = "~SMYTHE"});
    db.source->start(&query, SearchKind::Search);
    EXPECT_FALSE(db.database->soundIndexInUse());
    expectRuleHolds(db, "stale");
}

// The other rows filter as in any search, and the listings stay in name
// order: the same listings as the rule over the other rows' own results.
TEST_F(SoundsLikeFixtures, OtherRowsFilterTheListingsInNameOrder) {
    for (const Fixture& f : kFixtures) {
        for (bool rebuilt : {false, true}) {
            const Opened db =
                open(static_cast<int>(f.format), rebuilt ? rebuiltHost(f) : fixtures() + "/" + f.folder + "/" + f.base);
            ASSERT_FALSE(db.names.empty());
            // The city and state of the first listing, and the business rows.
            ListingRecord first;
            first.clear();
            db.source->start(nullptr, SearchKind::Search);
            ASSERT_TRUE(db.source->first(first));
            const std::vector<SearchFormTexts> rows = {
                {.city = std::string(first.city).substr(0, 3)},
                {.state = first.state},
                {.phone = std::string(first.phone).substr(0, 3)},
                {.limit = LimitChoice::Business},
            };
            for (const SearchFormTexts& other : rows) {
                std::vector<std::int32_t> otherRows = deliveredNumbers(*db.source, buildQuery(other));
                std::sort(otherRows.begin(), otherRows.end());
                for (const char* typed : {"SMYTHE", "JONSON", "MILLER"}) {
                    SCOPED_TRACE(std::string(f.folder) + (rebuilt ? " rebuilt" : "") + ": ~" + typed + " city " +
                                 other.city + " state " + other.state + " phone " + other.phone);
                    std::vector<std::int32_t> expected;
                    for (std::int32_t n : otherRows) {
                        if (ruleMatches(typed, db.names[static_cast<std::size_t>(n)])) expected.push_back(n);
                    }
                    SearchFormTexts form = other;
                    form.name = std::string("~") + typed;
                    EXPECT_EQ(deliveredNumbers(*db.source, buildQuery(form)), expected);
                }
            }
        }
    }
}

// Paging back from past the end, and on from a listing sought, as the
// result list does.
TEST_F(SoundsLikeFixtures, PagesBackAndOnFromASoughtListing) {
    for (const Fixture& f : kFixtures) {
        const Opened db = open(static_cast<int>(f.format), rebuiltHost(f));
        std::vector<std::int32_t> all;
        for (const char* typed : {"~SMYTHE", "~JONSON", "~MILLER", "~BRAUN"}) {
            if (all.size() < 3) all = deliveredNumbers(*db.source, buildQuery({.name = typed}));
        }
        ASSERT_GE(all.size(), 3u) << f.folder;
        ListingRecord listing;
        listing.clear();
        db.source->seek(listing, false);  // past the last
        std::vector<std::int32_t> backward;
        while (db.source->previous(listing)) backward.push_back(listing.recordNumber());
        EXPECT_EQ(backward, std::vector<std::int32_t>(all.rbegin(), all.rend())) << f.folder;

        listing.clear();
        listing.valid = 1;
        listing.setRecordNumber(all[1]);
        db.source->seek(listing, false);
        std::vector<std::int32_t> onward;
        while (db.source->next(listing)) onward.push_back(listing.recordNumber());
        EXPECT_EQ(onward, std::vector<std::int32_t>(all.begin() + 2, all.end())) << f.folder;
    }
}

}  // namespace
}  // namespace vx
