#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "search/keyed_file_builder.h"
#include "search/tables/address_index.h"
#include "search/tables/phone_index.h"
#include "search/tables/sic_code_range.h"
#include "search/tables/sic_index.h"

namespace vx {
namespace {

using test::BitWriter;
using Bytes = std::string;  // entry bytes; may hold NULs
using test::KeyedFileBuilder;

ListingRecord query() {
    ListingRecord q;
    q.clear();
    q.setRecordNumber(-1);
    return q;
}

// ---- telephone index ----

struct Posting {
    std::uint32_t delta;  // from the previous posting (ignored for the first)
    std::int32_t record;
    bool longCode = false;  // code 1 and 2 in the four-bit form
};

// One entry: area code, 7-digit number and the delta-coded run.
Bytes phoneEntry(const char* area, std::uint32_t number, const std::vector<Posting>& run) {
    char head[16];
    std::snprintf(head, sizeof head, "%s%07u", area, number);
    BitWriter bits;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (i > 0) {
            const Posting& p = run[i];
            if ((p.delta == 1 || p.delta == 2) && !p.longCode) {
                bits.put(0, 1);
                bits.put(p.delta - 1, 1);
            } else {
                bits.put(1, 1);
                bits.put(p.delta, 4);
            }
        }
        bits.put(static_cast<std::uint32_t>(run[i].record), 25);
    }
    return Bytes(head) + bits.bytes();
}

ListingRecord phoneQuery(const char* phone, std::int32_t recordNumber = -1) {
    ListingRecord q = query();
    setField(q.phone, phone);
    q.setRecordNumber(recordNumber);
    return q;
}

TEST(PhoneIndex, DeltaCodesZeroToFifteenGiveTheNumbersOfTheRun) {
    std::vector<Posting> run = {{0, 100}};
    for (std::uint32_t delta = 0; delta <= 15; ++delta) {
        run.push_back({delta, static_cast<std::int32_t>(200 + delta), true});
        if (delta == 1 || delta == 2) run.push_back({delta, static_cast<std::int32_t>(300 + delta)});
    }
    run.push_back({0, (1 << 25) - 1});  // the largest record number
    KeyedFileBuilder file({phoneEntry("802", 5550000, run), phoneEntry("802", 5559000, {{0, 7}})});
    PhoneIndex index(file.open());

    std::uint32_t number = 5550000;
    EXPECT_EQ(index.start(phoneQuery("802")), 100);
    EXPECT_EQ(index.currentNumber(), number);
    for (std::size_t i = 1; i < run.size(); ++i) {
        number += run[i].delta;
        EXPECT_EQ(index.next(), run[i].record) << i;
        EXPECT_EQ(index.currentNumber(), number) << i;
    }
    EXPECT_EQ(index.next(), 7);  // the following entry
    EXPECT_EQ(index.currentNumber(), 5559000u);
    EXPECT_EQ(index.next(), -1);
    // Backward through the whole run again.
    for (std::size_t i = run.size(); i-- > 0;) EXPECT_EQ(index.previous(), run[i].record) << i;
    EXPECT_EQ(index.previous(), -1);
}

TEST(PhoneIndex, StartFindsTheFirstNumberNotBelowTheTypedDigits) {
    // Three entries; each run reaches into the numbers before the next entry.
    KeyedFileBuilder file(
        {
            phoneEntry("802", 5550100, {{0, 1}, {5, 2}, {5, 3}}),  // 0100 0105 0110
            phoneEntry("802", 5550200, {{0, 4}, {0, 5}, {2, 6}}),  // 0200 0200 0202
            phoneEntry("802", 5550300, {{0, 7}, {15, 8}}),         // 0300 0315
        },
        64, 2, 1);
    struct Case {
        const char* phone;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"802", 1},                           // area code alone: the first listing
        {"8025550100", 1},                    // equal to the first entry
        {"8025550107", 3},                    // inside the first entry's run
        {"8025550111", 4},                    // between runs: the next entry's first
        {"8025550200", 4},                    // equal to an entry: the step back walks on to it
        {"8025550201", 6},  {"80255503", 7},  // typed digits padded with zeros
        {"8025550310", 8},                    // past the last entry: inside its run
        {"8025550316", -1},                   // past every number
        {"2015550000", 1},                    // below every entry
    };
    PhoneIndex index(file.open());
    for (const Case& c : cases) EXPECT_EQ(index.start(phoneQuery(c.phone)), c.expected) << c.phone;
}

TEST(PhoneIndex, PositioningOnAListingGivesUpAfterTenThousandMoves) {
    // 10002 listings with one number, 100 postings to an entry.
    std::vector<Bytes> entries;
    for (int e = 0; e * 100 < 10002; ++e) {
        std::vector<Posting> run;
        for (int i = e * 100; i < (e + 1) * 100 && i < 10002; ++i) run.push_back({0, i});
        // The entries differ by the record bits alone, and sort by them.
        entries.push_back(phoneEntry("802", 5550000, run));
    }
    KeyedFileBuilder file(entries, 1024, 4, 2);
    PhoneIndex index(file.open());
    EXPECT_EQ(index.start(phoneQuery("8025550000", 9999)), 9999);
    EXPECT_EQ(index.start(phoneQuery("8025550000", 10000)), 10000);  // on move 10000
    EXPECT_EQ(index.start(phoneQuery("8025550000", 10001)), -1);
}

TEST(PhoneIndex, PositioningOnANumberGivesUpAfterTenThousandMoves) {
    // One long entry whose run climbs by one number a listing; every query
    // lies past the entry's own number, so the index starts at its first
    // posting.
    std::vector<Posting> run = {{0, 0}};
    for (int i = 1; i <= 10001; ++i) run.push_back({1, i});
    KeyedFileBuilder file({phoneEntry("802", 1000000, run)}, 40000, 1, 1);
    PhoneIndex index(file.open());
    EXPECT_EQ(index.start(phoneQuery("8021009999")), 9999);
    EXPECT_EQ(index.start(phoneQuery("8021010000")), 10000);  // on move 10000
    EXPECT_EQ(index.start(phoneQuery("8021010001")), -1);
}

TEST(PhoneIndex, EmptyAndCutShortFiles) {
    PhoneIndex empty(KeyedFileBuilder({}).open());
    EXPECT_EQ(empty.start(phoneQuery("802")), -1);
    EXPECT_EQ(empty.next(), -1);
    EXPECT_EQ(empty.previous(), -1);

    // An entry with no room for its first posting, and one whose second
    // posting is cut short after its delta code.
    Bytes cut = phoneEntry("802", 5550000, {{0, 1}, {3, 2}});
    cut.resize(cut.size() - 2);
    KeyedFileBuilder file({cut, "8029990000"});
    PhoneIndex index(file.open());
    EXPECT_EQ(index.start(phoneQuery("8025550000")), 1);
    EXPECT_EQ(index.next(), -1);
    EXPECT_EQ(index.previous(), -1);
    EXPECT_EQ(index.start(phoneQuery("8029990000")), -1);
    EXPECT_EQ(index.next(), -1);
}

// ---- address index ----

Bytes addressEntry(const char* town, const char* street, std::uint32_t house,
                   const std::vector<std::int32_t>& postings) {
    Bytes entry = Bytes(town) + '\0' + street + '\0';
    entry += static_cast<char>(house >> 16);
    entry += static_cast<char>(house >> 8);
    entry += static_cast<char>(house);
    BitWriter bits;
    for (std::int32_t p : postings) bits.put(static_cast<std::uint32_t>(p), 25);
    return entry + bits.bytes();
}

ListingRecord addressQuery(const char* city, const char* street = "", std::uint32_t house = 0,
                           std::int32_t recordNumber = -1) {
    ListingRecord q = query();
    setField(q.city, city);
    setField(q.street, street);
    q.setHouseNumber(house);
    q.setRecordNumber(recordNumber);
    return q;
}

const std::vector<Bytes>& townEntries() {
    static const std::vector<Bytes> entries = {
        addressEntry("ALBANY", "MAIN ST", 5, {1, 2}),  addressEntry("BATH", "ELM ST", 0, {3}),
        addressEntry("BATH", "ELM ST", 10, {4, 5, 6}),  // runs on to house 12
        addressEntry("BATH", "OAK AVE", 7, {7}),       addressEntry("BATH", "OAK AVE", 20, {8, 9}),
        addressEntry("CAMDEN", "PARK RD", 1, {10}),
    };
    return entries;
}

TEST(AddressIndex, StartFindsTownStreetAndHouse) {
    KeyedFileBuilder file(townEntries(), 64, 2, 1);
    struct Case {
        const char* city;
        const char* street;
        std::uint32_t house;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"BATH", "", 0, 3},            // town alone
        {"BA", "", 0, 3},              // town prefix
        {"BATH", "OAK AVE", 0, 7},     // town and street
        {"BATH", "OAK", 0, 7},         // street prefix
        {"BATH", "ELM ST", 12, 4},     // house inside a run: one entry back
        {"BATH", "OAK AVE", 7, 7},     // exact house: the entry before is another street
        {"BATH", "OAK AVE", 25, 8},    // after the town's last entry it still steps back
        {"CAMDEN", "PARK RD", 9, 10},  // past the last entry: the last entry's run
        {"ALBANY", "MAIN ST", 1, 1},   // entry 0 is not stepped back from
        {"AA", "", 0, -1},             // below the town found
        {"BATHX", "", 0, -1},
        {"ZION", "", 0, -1},  // past every entry, no house number
    };
    AddressIndex index(file.open());
    for (const Case& c : cases) {
        EXPECT_EQ(index.start(addressQuery(c.city, c.street, c.house)), c.expected)
            << c.city << "/" << c.street << "/" << c.house;
    }
}

// With a house number the index steps back into the entry before the one
// found only when that entry holds the same town and street: another
// street's run cannot hold the house number, and stepping into it made the
// result depend on where the entries are split. Each case stepped back
// before (literal: the posting it gave then).
TEST(AddressIndex, StepsBackOnlyWithinTheSameTownAndStreet) {
    KeyedFileBuilder file(townEntries(), 64, 2, 1);
    struct Case {
        const char* city;
        const char* street;
        std::uint32_t house;
        std::int32_t expected;
        std::int32_t literal;
    };
    const Case cases[] = {
        {"BATH", "OAK AVE", 7, 7, 4},     // the entry before is ELM ST
        {"BATH", "OAK AVE", 3, 7, 4},     // before the street's first house number
        {"CAMDEN", "PARK RD", 1, 10, 8},  // the entry before is another town
        {"BATH", "PARK RD", 5, -1, 8},    // no such street: the entry found is CAMDEN's
        {"ZION", "ELM ST", 5, -1, 10},    // past the last entry, which is another town
    };
    AddressIndex index(file.open());
    for (const Case& c : cases) {
        EXPECT_EQ(index.start(addressQuery(c.city, c.street, c.house)), c.expected)
            << c.city << "/" << c.street << "/" << c.house;
        EXPECT_NE(c.expected, c.literal);
    }
}

// Within one town the walk ends at another town, even one whose name
// begins with this one, and at a street that does not begin with the
// prefix; widened to a city text it runs on through every town it begins.
TEST(AddressIndex, WalkInOneTownAndWidenedToACity) {
    const std::vector<Bytes> entries = {
        addressEntry("SALEM", "ELM ST", 1, {1}),        addressEntry("SALEM", "MAIN ST", 10, {2, 3}),
        addressEntry("SALEM", "MAIN ST", 20, {4}),      addressEntry("SALEM", "OAK AVE", 5, {5}),
        addressEntry("SALEM FALLS", "MAIN ST", 7, {6}),
    };
    KeyedFileBuilder file(entries, 64, 2, 1);
    AddressIndex index(file.open());
    ASSERT_EQ(index.startInTown({"SALEM", "MAIN ST", 0, -1}, "MAIN"), 2);
    for (std::int32_t expected : {3, 4}) EXPECT_EQ(index.next(), expected);
    EXPECT_EQ(index.next(), -1);  // OAK AVE
    for (std::int32_t expected : {3, 2}) EXPECT_EQ(index.previous(), expected);
    EXPECT_EQ(index.previous(), -1);  // ELM ST

    EXPECT_EQ(index.startInTown({"SALEM", "OAK AVE", 0, -1}, "OAK"), 5);
    EXPECT_EQ(index.next(), -1);                                            // SALEM FALLS is another town
    EXPECT_EQ(index.startInTown({"SALEM", "PARK RD", 0, -1}, "PARK"), -1);  // found SALEM FALLS
    EXPECT_EQ(index.startInTown({"SALEM", "MAIN ST", 20, 4}, "MAIN"), 4);   // exactly the listing

    ASSERT_EQ(index.startInTown({"SALEM", "MAIN ST", 10, 3}, "MAIN ST"), 3);
    index.widenToCity("SAL");
    for (std::int32_t expected : {4, 5, 6}) EXPECT_EQ(index.next(), expected);
    EXPECT_EQ(index.next(), -1);
}

TEST(AddressIndex, WalksTheTownForwardAndBackward) {
    KeyedFileBuilder file(townEntries(), 64, 2, 1);
    AddressIndex index(file.open());
    ASSERT_EQ(index.start(addressQuery("BATH")), 3);
    for (std::int32_t expected = 4; expected <= 9; ++expected) EXPECT_EQ(index.next(), expected);
    EXPECT_EQ(index.next(), -1);  // CAMDEN is another town
    for (std::int32_t expected = 8; expected >= 3; --expected) EXPECT_EQ(index.previous(), expected);
    EXPECT_EQ(index.previous(), -1);  // ALBANY is another town

    ASSERT_EQ(index.start(addressQuery("")), 1);  // no city: every town
    for (std::int32_t expected = 2; expected <= 10; ++expected) EXPECT_EQ(index.next(), expected);
    EXPECT_EQ(index.next(), -1);
    EXPECT_EQ(index.previous(), 9);
}

TEST(AddressIndex, PositionsOnAListingWithinTenThousandMoves) {
    KeyedFileBuilder small(townEntries(), 64, 2, 1);
    AddressIndex index(small.open());
    EXPECT_EQ(index.start(addressQuery("BATH", "ELM ST", 10, 6)), 6);
    EXPECT_EQ(index.next(), 7);
    EXPECT_EQ(index.start(addressQuery("BATH", "", 0, 10)), -1);  // not in the town

    std::vector<Bytes> entries;
    for (std::uint32_t house = 1; house <= 101; ++house) {
        std::vector<std::int32_t> postings;
        for (std::int32_t i = 0; i < 100; ++i) postings.push_back((house - 1) * 100 + i);
        entries.push_back(addressEntry("BATH", "ELM ST", house, postings));
    }
    KeyedFileBuilder large(entries, 1024, 4, 2);
    AddressIndex far(large.open());
    EXPECT_EQ(far.start(addressQuery("BATH", "", 0, 10000)), 10000);  // on move 10000
    EXPECT_EQ(far.start(addressQuery("BATH", "", 0, 10001)), -1);
}

// ---- SIC index ----

Bytes sicEntry(const char* code, const std::vector<std::uint32_t>& postings) {
    Bytes entry = Bytes(code) + '\0';
    for (std::uint32_t p : postings) {
        for (int shift = 24; shift >= 0; shift -= 8) entry += static_cast<char>(p >> shift);
    }
    return entry;
}

ListingRecord sicQuery(const char* codes) {
    ListingRecord q = query();
    setField(q.sicCodes, codes);
    return q;
}

const std::vector<Bytes>& sicEntries() {
    static const std::vector<Bytes> entries = {
        sicEntry("5812", {3, 9}),
        // One code over two entries (the second sorts after by its postings).
        sicEntry("7216", {1, 4, 6}),
        sicEntry("7216", {8, 12}),
        sicEntry("72161", {2, 5}),  // longer code beginning with 7216
        sicEntry("7217", {7}),
    };
    return entries;
}

TEST(SicIndex, FollowsOneCodeOnlyAndNeverGoesBeforeItsStart) {
    KeyedFileBuilder file(sicEntries(), 64, 2, 1);
    SicIndex index(file.open());
    EXPECT_EQ(index.collectAll(sicQuery("7216")), (BudgetVector<std::int32_t>{1, 4, 6, 8, 12}));
    EXPECT_EQ(index.collectAll(sicQuery(" ,7216,5812")), (BudgetVector<std::int32_t>{1, 4, 6, 8, 12}));
    // A prefix follows only the first code it begins.
    EXPECT_EQ(index.collectAll(sicQuery("72")), (BudgetVector<std::int32_t>{1, 4, 6, 8, 12}));
    EXPECT_EQ(index.collectAll(sicQuery("72161")), (BudgetVector<std::int32_t>{2, 5}));
    EXPECT_TRUE(index.collectAll(sicQuery("7218")).empty());
    EXPECT_TRUE(index.collectAll(sicQuery("9")).empty());
    EXPECT_TRUE(index.collectAll(sicQuery("1")).empty());

    ASSERT_EQ(index.start(sicQuery("7216")), 1);
    EXPECT_EQ(index.previous(), -1);  // the entry before holds another code
    for (std::int32_t expected : {4, 6, 8, 12}) EXPECT_EQ(index.next(), expected);
    EXPECT_EQ(index.next(), -1);
    for (std::int32_t expected : {8, 6, 4, 1}) EXPECT_EQ(index.previous(), expected);
    EXPECT_EQ(index.previous(), -1);
}

// A SIC code text stands for every code that begins with it: their
// postings come merged in record-number order, a listing with several of
// the codes once. The index alone follows the first code found only
// (literal).
TEST(SicCodeRange, MergesEveryCodeThatBeginsWithTheText) {
    const std::vector<Bytes> entries = {
        sicEntry("5812", {3, 9}), sicEntry("5813", {2, 9}), sicEntry("5813", {11}),
        sicEntry("5814", {1}),    sicEntry("59", {4}),      sicEntry("7216", {6}),
    };
    KeyedFileBuilder file(entries, 64, 2, 1);
    SicIndex index(file.open());
    SicCodeRange range(index);
    struct Case {
        const char* code;
        std::vector<std::int32_t> expected;
        std::vector<std::int32_t> literal;
    };
    const Case cases[] = {
        {"581", {1, 2, 3, 9, 11}, {3, 9}},
        {"58", {1, 2, 3, 9, 11}, {3, 9}},
        {"5", {1, 2, 3, 4, 9, 11}, {3, 9}},
        {" 581,72", {1, 2, 3, 9, 11}, {3, 9}},  // the first code of the text
    };
    for (const Case& c : cases) {
        BudgetVector<std::int32_t> postings = range.collectAll(sicQuery(c.code));
        EXPECT_EQ(std::vector<std::int32_t>(postings.begin(), postings.end()), c.expected) << c.code;
        BudgetVector<std::int32_t> literal = index.collectAll(sicQuery(c.code));
        EXPECT_EQ(std::vector<std::int32_t>(literal.begin(), literal.end()), c.literal) << c.code;
    }
    EXPECT_TRUE(range.collectAll(sicQuery("6")).empty());

    // Backward likewise; past either end a step the other way comes back.
    ASSERT_EQ(range.start(sicQuery("581")), 1);
    EXPECT_EQ(range.previous(), -1);
    EXPECT_EQ(range.next(), 1);
    for (std::int32_t expected : {2, 3, 9, 11}) EXPECT_EQ(range.next(), expected);
    EXPECT_EQ(range.next(), -1);
    for (std::int32_t expected : {11, 9, 3, 2, 1}) EXPECT_EQ(range.previous(), expected);
    EXPECT_EQ(range.seekAtLeast(4), 9);
    EXPECT_EQ(range.previous(), 3);
    EXPECT_EQ(range.seekAtLeast(12), -1);
}

TEST(SicIndex, SeekAtLeastRestartsAtTheStartEntry) {
    KeyedFileBuilder file(sicEntries(), 64, 2, 1);
    SicIndex index(file.open());
    EXPECT_EQ(index.seekAtLeast(0), -1);  // before any start
    ASSERT_EQ(index.start(sicQuery("7216")), 1);
    struct Case {
        std::int32_t atLeast;
        std::int32_t expected;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{5, 6}, Case{7, 8}, Case{12, 12}, Case{13, -1}}) {
        EXPECT_EQ(index.seekAtLeast(c.atLeast), c.expected) << c.atLeast;
    }
    EXPECT_EQ(index.seekAtLeast(7), 8);
    EXPECT_EQ(index.previous(), 6);
    EXPECT_EQ(index.next(), 8);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A damaged posting above every record number (found by the tables' fuzz
// target) would read as a negative record number: the walk ends there, as
// at the end of the postings, and every answer is a record number or -1.
TEST(SicIndex, APostingAboveEveryRecordNumberEndsTheWalk) {
    const std::vector<Bytes> entries = {sicEntry("5812", {3, 0x80000005u, 9}), sicEntry("7216", {0xFFFFFFFEu})};
    KeyedFileBuilder file(entries, 64, 2, 1);
    SicIndex index(file.open());
    EXPECT_EQ(index.collectAll(sicQuery("5812")), (BudgetVector<std::int32_t>{3}));
    EXPECT_EQ(index.start(sicQuery("7216")), -1);
}

}  // namespace
}  // namespace vx
