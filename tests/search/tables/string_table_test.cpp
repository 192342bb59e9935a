#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "search/keyed_file_builder.h"
#include "search/tables/deferred_string_table.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/lazy_string_table.h"
#include "search/tables/memory_string_table.h"

namespace vx {
namespace {

using test::KeyedFileBuilder;

// Every way of holding a table must answer alike.
struct Holder {
    const char* name;
    std::function<std::unique_ptr<StringTable>(const KeyedFileBuilder&)> make;
};

const Holder kHolders[] = {
    {"memory",
     [](const KeyedFileBuilder& b) -> std::unique_ptr<StringTable> {
         auto file = b.open();
         return MemoryStringTable::fromRecords(*file);
     }},
    {"disk",
     [](const KeyedFileBuilder& b) -> std::unique_ptr<StringTable> {
         return std::make_unique<DiskStringTable>(b.open());
     }},
    // On disk for the first look-ups, then whole: the answers of every test
    // cross the switch.
    {"deferred",
     [](const KeyedFileBuilder& b) -> std::unique_ptr<StringTable> {
         return std::make_unique<DeferredStringTable>(std::make_unique<DiskStringTable>(b.open()), [&b] {
             auto file = b.open();
             return std::unique_ptr<StringTable>(MemoryStringTable::fromRecords(*file));
         });
     }},
};

std::string withNul(const char* text) { return std::string(text, std::strlen(text) + 1); }

struct FindCase {
    const char* key;
    std::int32_t first;
    std::int32_t last;
};

TEST(StringTable, FindGivesTheRunOfEntriesBeginningWithTheKey) {
    // Small blocks so that runs cross block and chunk boundaries.
    KeyedFileBuilder towns({withNul("ALBANY"), withNul("AUBURN"), withNul("BATH"), withNul("BATHURST"),
                            withNul("BATHWICK"), withNul("BRISTOL"), withNul("CAMDEN"), withNul("ZION")},
                           64, 3, 2);
    const FindCase cases[] = {
        {"", 0, 7},             // the empty key begins every entry
        {"A", 0, 1},            // run at the start
        {"BATH", 2, 4},         // a whole entry and the entries it begins
        {"BATHU", 3, 3},        // inside the run
        {"BATHURSTX", -1, -1},  // longer than every entry it shares bytes with
        {"BA", 2, 4},           // run crossing a block boundary
        {"C", 6, 6},
        {"ZION", 7, 7},  // only the last entry
        {"Z", 7, 7},
        {"ZZ", -1, -1},  // above every entry
        {"0", -1, -1},   // below every entry
        {"BC", -1, -1},  // between entries
    };
    for (const Holder& holder : kHolders) {
        std::unique_ptr<StringTable> table = holder.make(towns);
        EXPECT_EQ(table->lastIndex(), 7) << holder.name;
        for (const FindCase& c : cases) {
            std::int32_t first = 99, last = 99;
            EXPECT_EQ(table->find(c.key, first, last), c.last) << holder.name << " " << c.key;
            EXPECT_EQ(first, c.first) << holder.name << " " << c.key;
            EXPECT_EQ(last, c.last) << holder.name << " " << c.key;
        }
    }
}

TEST(StringTable, GetAndEntryReturnTheEntryAndRefuseNumbersOutsideTheTable) {
    // Entries without a NUL of their own (as in the area-code table) still
    // read as texts through get.
    KeyedFileBuilder areas({"201NJ07", "212NY10", "802VT05"}, 64, 2, 1);
    for (const Holder& holder : kHolders) {
        std::unique_ptr<StringTable> table = holder.make(areas);
        EXPECT_STREQ(table->get(1), "212NY10") << holder.name;
        std::span<const unsigned char> entry = table->entry(2);
        EXPECT_EQ(std::string(entry.begin(), entry.end()), "802VT05") << holder.name;
        EXPECT_STREQ(table->get(0), "201NJ07") << holder.name;
        for (std::int32_t outside : {-1, 3, 1 << 24}) {
            EXPECT_EQ(table->get(outside), nullptr) << holder.name << " " << outside;
            EXPECT_EQ(table->entry(outside).data(), nullptr) << holder.name << " " << outside;
            EXPECT_TRUE(table->entry(outside).empty()) << holder.name << " " << outside;
        }
    }
}

TEST(StringTable, OneEntryAndEmptyTables) {
    KeyedFileBuilder one({withNul("1995")});
    KeyedFileBuilder none({});
    for (const Holder& holder : kHolders) {
        std::unique_ptr<StringTable> table = holder.make(one);
        std::int32_t first, last;
        EXPECT_EQ(table->lastIndex(), 0) << holder.name;
        EXPECT_EQ(table->find("1", first, last), 0) << holder.name;
        EXPECT_EQ(first, 0) << holder.name;
        EXPECT_EQ(table->find("2", first, last), -1) << holder.name;
        EXPECT_EQ(first, -1) << holder.name;
        EXPECT_STREQ(table->get(0), "1995") << holder.name;

        std::unique_ptr<StringTable> empty = holder.make(none);
        EXPECT_EQ(empty->lastIndex(), -1) << holder.name;
        EXPECT_EQ(empty->find("", first, last), -1) << holder.name;
        EXPECT_EQ(first, -1) << holder.name;
        EXPECT_EQ(empty->get(0), nullptr) << holder.name;
    }
}

TEST(StringTable, KeyColumnIsSortedKeepsDuplicatesAndPadsShortEntries) {
    auto file = KeyedFileBuilder({"201NJ07", "212NY10", "315NY13", "802VT05", "90"}).open();
    std::unique_ptr<MemoryStringTable> areas = MemoryStringTable::fromRecords(*file);
    std::unique_ptr<MemoryStringTable> states = MemoryStringTable::keyColumn(*areas, 3, 2);

    ASSERT_EQ(states->lastIndex(), 4);
    // "90" has no bytes at offset 3: its column is all zero and sorts first.
    const std::string expected[] = {std::string(3, '\0'), std::string("NJ\0", 3), std::string("NY\0", 3),
                                    std::string("NY\0", 3), std::string("VT\0", 3)};
    for (std::int32_t i = 0; i <= 4; ++i) {
        std::span<const unsigned char> entry = states->entry(i);
        EXPECT_EQ(std::string(entry.begin(), entry.end()), expected[i]) << i;
    }
    std::int32_t first, last;
    EXPECT_EQ(states->find("NY", first, last), 3);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(states->find("N", first, last), 3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(states->find("TX", first, last), -1);
}

// The table is loaded whole once more than a few entries were asked for,
// and only when the loader still finds room; the answers stay the same.
TEST(DeferredStringTable, LoadsWholeAfterTheFirstLookUpsWhenThereIsRoom) {
    std::vector<std::string> entries;
    for (int i = 0; i < 100; ++i) entries.push_back(withNul(("TOWN" + std::to_string(1000 + i)).c_str()));
    KeyedFileBuilder towns(entries, 64, 3, 2);
    for (bool room : {true, false}) {
        SCOPED_TRACE(room ? "room" : "no room");
        int loads = 0;
        DeferredStringTable table(std::make_unique<DiskStringTable>(towns.open()), [&] {
            ++loads;
            auto file = towns.open();
            return room ? std::unique_ptr<StringTable>(MemoryStringTable::fromRecords(*file)) : nullptr;
        });
        EXPECT_EQ(table.lastIndex(), 99);
        for (std::uint32_t n = 0; n < 3 * DeferredStringTable::kLookupsOnDisk; ++n) {
            // The look-up after the first kLookupsOnDisk loads the table.
            EXPECT_EQ(table.loaded(), room && n > DeferredStringTable::kLookupsOnDisk) << n;
            const std::int32_t i = static_cast<std::int32_t>(n * 7 % 100);
            const char* text = table.get(i);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text), "TOWN" + std::to_string(1000 + i)) << n;
        }
        std::int32_t first = -1;
        std::int32_t last = -1;
        EXPECT_EQ(table.find("TOWN105", first, last), 59);
        EXPECT_EQ(first, 50);
        EXPECT_EQ(loads, 1) << "the loader is asked once";
    }
}

// Several threads may read a table held whole, never one read from its
// file: a deferred table is loaded for them at once when it still fits,
// and asked only once.
TEST(StringTable, SharedForReadingIsTheTableHeldWhole) {
    KeyedFileBuilder towns({withNul("ALBANY"), withNul("BOSTON"), withNul("CAMDEN")}, 64, 3, 2);
    auto memory = kHolders[0].make(towns);
    EXPECT_EQ(memory->sharedForReading(), memory.get());
    EXPECT_EQ(kHolders[1].make(towns)->sharedForReading(), nullptr);
    for (bool room : {true, false}) {
        SCOPED_TRACE(room ? "room" : "no room");
        int loads = 0;
        DeferredStringTable table(std::make_unique<DiskStringTable>(towns.open()), [&] {
            ++loads;
            auto file = towns.open();
            return room ? std::unique_ptr<StringTable>(MemoryStringTable::fromRecords(*file)) : nullptr;
        });
        StringTable* shared = table.sharedForReading();
        EXPECT_EQ(shared == nullptr, !room);
        EXPECT_EQ(table.loaded(), room);
        if (shared != nullptr) {
            EXPECT_NE(shared, &table);
            EXPECT_EQ(std::string(shared->get(1)), "BOSTON");
            EXPECT_EQ(shared->sharedForReading(), shared);
        }
        EXPECT_EQ(table.sharedForReading(), shared);
        EXPECT_EQ(std::string(table.get(2)), "CAMDEN");
        EXPECT_EQ(loads, 1);
    }
}

// A table still to be opened is opened for the threads, once, and offers
// what the table it opens offers.
TEST(StringTable, SharedForReadingOpensATableStillToBeOpened) {
    KeyedFileBuilder towns({withNul("ALBANY"), withNul("BOSTON"), withNul("CAMDEN")}, 64, 3, 2);
    for (const Holder* holder : {&kHolders[0], &kHolders[1]}) {
        const bool whole = holder == &kHolders[0];
        SCOPED_TRACE(holder->name);
        int opens = 0;
        StringTable* opened = nullptr;
        LazyStringTable table(2, [&] {
            ++opens;
            auto made = holder->make(towns);
            opened = made.get();
            return made;
        });
        StringTable* shared = table.sharedForReading();
        ASSERT_TRUE(table.isOpen());
        EXPECT_EQ(shared, whole ? opened : nullptr);
        EXPECT_EQ(table.sharedForReading(), whole ? opened : nullptr);
        EXPECT_EQ(std::string(table.get(1)), "BOSTON");
        EXPECT_EQ(opens, 1);
    }
}

}  // namespace
}  // namespace vx
