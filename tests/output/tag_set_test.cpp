#include "output/tag_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/logical_names.h"

namespace vx {
namespace {

ListingRecord listing(const std::string& name, const std::string& phone = "2175551234") {
    ListingRecord r;
    r.clear();
    setField(r.name, name);
    setField(r.phone, phone);
    setField(r.city, "SPRINGFIELD");
    setField(r.street, "MAIN ST");
    r.setHouseNumber(10);
    r.valid = 1;
    return r;
}

std::string nameOf(const ListingRecord& r) { return r.name; }

// Every listing a reading pass delivers, from first on.
std::vector<std::string> readAll(TagSet& tags) {
    std::vector<std::string> names;
    ListingRecord out;
    for (bool got = tags.first(out); got; got = tags.next(out)) names.push_back(nameOf(out));
    return names;
}

std::vector<std::string> startAndRead(TagSet& tags) {
    tags.start(nullptr, SearchKind::Search);
    return readAll(tags);
}

using Names = std::vector<std::string>;

TEST(TagSet, KeepsTheTaggedListingsInListingOrder) {
    TagSet tags;
    for (const char* name : {"MILLER", "ADAMS", "ZIMMER", "BAKER"}) tags.toggle(listing(name));
    EXPECT_EQ(tags.count(), 4u);
    EXPECT_EQ(startAndRead(tags), (Names{"ADAMS", "BAKER", "MILLER", "ZIMMER"}));
    EXPECT_TRUE(tags.contains(listing("BAKER")));
    EXPECT_FALSE(tags.contains(listing("BROWN")));
}

TEST(TagSet, TogglingTwiceLeavesTheSetAsItWas) {
    TagSet tags;
    tags.toggle(listing("ADAMS"));
    tags.toggle(listing("BAKER"));
    tags.toggle(listing("BAKER"));
    EXPECT_EQ(tags.count(), 1u);
    EXPECT_FALSE(tags.contains(listing("BAKER")));
    EXPECT_EQ(startAndRead(tags), (Names{"ADAMS"}));
    tags.toggle(listing("ADAMS"));
    EXPECT_EQ(tags.count(), 0u);
    EXPECT_FALSE(tags.contains(listing("ADAMS")));
}

TEST(TagSet, GrowsBySixteenEntries) {
    TagSet tags;
    EXPECT_EQ(tags.capacity(), 0u);
    for (int i = 0; i < 16; ++i) tags.toggle(listing("NAME" + std::to_string(100 + i)));
    EXPECT_EQ(tags.capacity(), 16u);
    tags.toggle(listing("NAME999"));
    EXPECT_EQ(tags.count(), 17u);
    EXPECT_EQ(tags.capacity(), 32u);
    // Untagging never shrinks it; clearing gives everything back.
    tags.toggle(listing("NAME999"));
    EXPECT_EQ(tags.capacity(), 32u);
    tags.clear();
    EXPECT_EQ(tags.count(), 0u);
    EXPECT_EQ(tags.capacity(), 0u);
}

// The entry's identity is the listing order's seven fields.
TEST(TagSet, ListingsAreTheSameEntryWhenTheOrderFindsThemEqual) {
    TagSet tags;
    tags.toggle(listing("ADAMS", "2175551234"));
    // Another exchange or line of the same area: another listing.
    tags.toggle(listing("ADAMS", "2176661234"));
    tags.toggle(listing("ADAMS", "2175559999"));
    EXPECT_EQ(tags.count(), 3u);

    // The same seven fields, delivered by another database with other
    // positions and another zip: the same listing, so it is untagged.
    ListingRecord again = listing("ADAMS", "2175551234");
    setField(again.zip, "62701");
    again.setRecordNumber(4711);
    again.setSourceIndex(2);
    EXPECT_TRUE(tags.contains(again));
    tags.toggle(again);
    EXPECT_EQ(tags.count(), 2u);
    EXPECT_FALSE(tags.contains(listing("ADAMS", "2175551234")));
}

TEST(TagSet, DeliversNothingWhenNothingIsTagged) {
    TagSet tags;
    ListingRecord out = listing("UNTOUCHED");
    tags.start(nullptr, SearchKind::Search);
    EXPECT_FALSE(tags.first(out));
    EXPECT_FALSE(tags.next(out));
    EXPECT_FALSE(tags.previous(out));
    EXPECT_EQ(tags.seek(out, true), 0);
    EXPECT_FALSE(tags.next(out));
}

// A list that shows the tagged listings keeps showing the same ones while
// the user tags, untags or clears, until it is started again.
TEST(TagSet, ReadingPassesSeeTheSnapshotTakenAtStart) {
    TagSet tags;
    tags.toggle(listing("ADAMS"));
    tags.toggle(listing("BAKER"));
    tags.start(nullptr, SearchKind::Search);
    tags.toggle(listing("ADAMS"));
    tags.toggle(listing("CARTER"));
    EXPECT_EQ(readAll(tags), (Names{"ADAMS", "BAKER"}));
    tags.clear();
    EXPECT_EQ(readAll(tags), (Names{"ADAMS", "BAKER"}));
    EXPECT_EQ(startAndRead(tags), Names{});

    tags.toggle(listing("CARTER"));
    EXPECT_EQ(startAndRead(tags), (Names{"CARTER"}));
}

TEST(TagSet, StopsAtEitherEndWithoutMovingTheCursor) {
    TagSet tags;
    for (const char* name : {"ADAMS", "BAKER", "CARTER"}) tags.toggle(listing(name));
    tags.start(nullptr, SearchKind::Search);
    ListingRecord out;
    ASSERT_TRUE(tags.first(out));
    EXPECT_FALSE(tags.previous(out));
    ASSERT_TRUE(tags.next(out));
    EXPECT_EQ(nameOf(out), "BAKER");
    ASSERT_TRUE(tags.next(out));
    EXPECT_FALSE(tags.next(out));
    EXPECT_EQ(out.valid, 0);
    ASSERT_TRUE(tags.previous(out));
    EXPECT_EQ(nameOf(out), "BAKER");
}

// The result list re-positions the source on a listing it keeps, then
// asks for the ones after or before it.
TEST(TagSet, SeekPlacesTheCursorOnTheListingOrTheNextOneAfterIt) {
    TagSet tags;
    for (const char* name : {"ADAMS", "BAKER", "CARTER", "DAVIS"}) tags.toggle(listing(name));
    tags.start(nullptr, SearchKind::Search);
    ListingRecord out;

    struct Case {
        const char* seekOn;
        int cursor;
        const char* next;      // null: next delivers nothing
        const char* previous;  // null: previous delivers nothing
    };
    const Case cases[] = {
        {"ADAMS", 0, "BAKER", nullptr}, {"CARTER", 2, "DAVIS", "BAKER"},
        {"BROWN", 2, "DAVIS", "BAKER"},  // not tagged: on CARTER, the next after it
        {"AAAA", 0, "BAKER", nullptr},  {"DAVIS", 3, nullptr, "CARTER"},
        {"ZULU", 4, nullptr, "DAVIS"},  // after every entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seekOn);
        ListingRecord target = listing(c.seekOn);
        EXPECT_EQ(tags.seek(target, true), c.cursor);
        EXPECT_EQ(tags.next(out), c.next != nullptr);
        if (c.next != nullptr) {
            EXPECT_EQ(nameOf(out), c.next);
        }

        tags.seek(target, false);
        EXPECT_EQ(tags.previous(out), c.previous != nullptr);
        if (c.previous != nullptr) {
            EXPECT_EQ(nameOf(out), c.previous);
        }
    }
}

TEST(TagSet, IsASourceOfTypeFourWithoutAQueryOfItsOwn) {
    TagSet tags;
    tags.toggle(listing("ADAMS"));
    EXPECT_EQ(tags.type(), SourceType::TagSet);
    ListingRecord query = listing("SOMETHING");
    ListingRecord zero;
    zero.clear();
    tags.start(&query, SearchKind::BrowseStreet);
    EXPECT_EQ(tags.query(query), SearchKind::Search);
    EXPECT_EQ(std::memcmp(&query, &zero, sizeof query), 0);
    EXPECT_EQ(tags.dateStamp(), dateStamp());
    // The query given to start is ignored: the tagged listings come out.
    EXPECT_EQ(readAll(tags), (Names{"ADAMS"}));
}

TEST(TagSet, GivesItsMemoryBackToTheBudget) {
    std::uint32_t before = memoryStatistics().used;
    {
        TagSet tags;
        for (int i = 0; i < 40; ++i) tags.toggle(listing("NAME" + std::to_string(i)));
        tags.start(nullptr, SearchKind::Search);
        EXPECT_GT(memoryStatistics().used, before);
        tags.clear();
        tags.start(nullptr, SearchKind::Search);
        EXPECT_EQ(memoryStatistics().used, before);
        for (int i = 0; i < 3; ++i) tags.toggle(listing("NAME" + std::to_string(i)));
        tags.start(nullptr, SearchKind::Search);
    }
    EXPECT_EQ(memoryStatistics().used, before);
}

}  // namespace
}  // namespace vx
