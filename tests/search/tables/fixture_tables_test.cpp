// The tables and indexes of the independent fixture databases, checked
// against the listings each database holds (its dump of every record).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "base/info_file.h"
#include "base/logical_names.h"
#include "search/database/file_format.h"
#include "search/records/keyed_record_file.h"
#include "search/tables/address_index.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/memory_string_table.h"
#include "search/tables/phone_index.h"
#include "search/tables/sic_index.h"
#include "support/fixture_databases.h"

namespace vx {
namespace {

using Database = test::FixtureDatabase;
const std::vector<Database>& kDatabases = test::fixtureDatabases();

std::string hostPath(const Database& db, const char* extension) { return test::fixtureBase(db) + extension; }

// The logical name of a host file: drive C is the host root.
std::string logicalName(const std::string& host) {
    std::string dos = "C:" + host;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    std::optional<std::string> name = makeLogicalName(dos);
    return name ? *name : dos;
}

// One decoded listing of the dump, by its quoted fields.
struct Listing {
    std::string name, house, street, suffix, city, state, zip, phone, kind, year, employees, sic;
};

std::vector<Listing> readDumpListings(const Database& db) {
    std::string folder = hostPath(db, "");
    folder.erase(folder.rfind('/'));
    std::ifstream in(folder + "/dump.tsv");
    std::vector<Listing> listings;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        // Fields are quoted and hold no quotes of their own.
        for (std::size_t open = line.find('"'); open != std::string::npos;) {
            std::size_t close = line.find('"', open + 1);
            fields.push_back(line.substr(open + 1, close - open - 1));
            open = line.find('"', close + 1);
        }
        if (fields.size() != 12) continue;
        listings.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7],
                            fields[8], fields[9], fields[10], fields[11]});
    }
    return listings;
}

// Entries per table, from the layout description beside the database.
int layoutEntries(const Database& db, const char* table) {
    std::string folder = hostPath(db, "");
    folder.erase(folder.rfind('/'));
    std::ifstream in(folder + "/layout.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    std::size_t at = json.find("\"table_entries\"");
    at = json.find(std::string("\"") + table + "\":", at);
    if (at == std::string::npos) return -1;
    return std::atoi(json.c_str() + json.find(':', at) + 1);
}

std::uint16_t numberOf(const DatabaseFileSpec& file) { return static_cast<std::uint16_t>(file.number); }

std::unique_ptr<KeyedRecordFile> openFile(const Database& db, const InfoFile& info, const char* extension,
                                          const DatabaseFileSpec& spec) {
    auto file = std::make_unique<KeyedRecordFile>();
    file->open(openStream(logicalName(hostPath(db, extension)), 0, OpenMode::Read), info, numberOf(spec));
    return file;
}

std::unique_ptr<KeyedRecordFile> openFile(const Database& db, const InfoFile& info, const DatabaseFileSpec& spec) {
    return openFile(db, info, spec.extension, spec);
}

std::string text(std::span<const unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(FixtureTables, EveryHolderReadsTheSameSortedEntries) {
    for (const Database& db : kDatabases) {
        InfoFile info(logicalName(hostPath(db, ".BIF")));
        for (const DatabaseFileSpec& table : filesOf(db.format)) {
            if (table.role != FileRole::Table) continue;
            SCOPED_TRACE(std::string(db.base) + table.extension);
            const std::string name = logicalName(hostPath(db, table.extension));
            std::unique_ptr<StringTable> holders[] = {
                MemoryStringTable::load(name, info, numberOf(table)),
                DiskStringTable::open(name, info, numberOf(table), DiskStringTable::Backing::File),
                DiskStringTable::open(name, info, numberOf(table), DiskStringTable::Backing::Memory),
            };
            const std::int32_t last = holders[0]->lastIndex();
            EXPECT_EQ(last + 1, layoutEntries(db, table.extension + 1));
            for (auto& holder : holders) ASSERT_EQ(holder->lastIndex(), last);
            std::string previous;
            for (std::int32_t i = 0; i <= last; ++i) {
                const std::string entry = text(holders[0]->entry(i));
                for (auto& holder : holders) {
                    ASSERT_EQ(text(holder->entry(i)), entry) << i;
                    ASSERT_EQ(std::string(holder->get(i)), entry.substr(0, entry.find('\0'))) << i;
                }
                // Sorted; equal neighbours occur (the unused entry 0 of the
                // street tables beside an empty text).
                if (i > 0) {
                    EXPECT_LE(compareRecords(holders[0]->entry(i - 1), holders[0]->entry(i)), 0);
                }
                // An entry's own bytes find a run that holds it.
                for (auto& holder : holders) {
                    std::int32_t first, lastFound;
                    holder->find(entry, first, lastFound);
                    EXPECT_TRUE(first <= i && i <= lastFound) << i;
                }
            }
        }
    }
}

TEST(FixtureTables, StateKeysHoldTheStateOfEveryTown) {
    for (const Database& db : kDatabases) {
        if (db.format == DatabaseFormat::Residential) continue;
        SCOPED_TRACE(db.base);
        InfoFile info(logicalName(hostPath(db, ".BIF")));
        auto areas = MemoryStringTable::load(logicalName(hostPath(db, kAreaCodeTable.extension)), info,
                                             numberOf(kAreaCodeTable));
        auto states = MemoryStringTable::keyColumn(*areas, 3, 2);
        ASSERT_EQ(states->lastIndex(), areas->lastIndex());
        for (const Listing& listing : readDumpListings(db)) {
            std::int32_t first, last;
            EXPECT_NE(states->find(listing.state, first, last), -1) << listing.state;
        }
    }
}

TEST(FixtureTables, MissingFilesGiveEmptyTablesAndIndexes) {
    const Database& db = kDatabases[1];
    InfoFile info(logicalName(hostPath(db, ".BIF")));
    const std::string missing = logicalName(hostPath(db, ".NONE"));
    std::unique_ptr<StringTable> tables[] = {
        MemoryStringTable::load(missing, info, 2),
        DiskStringTable::open(missing, info, 2, DiskStringTable::Backing::File),
        DiskStringTable::open(missing, info, 2, DiskStringTable::Backing::Memory),
    };
    for (auto& table : tables) {
        std::int32_t first, last;
        EXPECT_EQ(table->lastIndex(), -1);
        EXPECT_EQ(table->find("", first, last), -1);
        EXPECT_EQ(table->get(0), nullptr);
    }
    ListingRecord query;
    query.clear();
    query.setRecordNumber(-1);
    PhoneIndex phones(openFile(db, info, ".NONE", kPhoneIndexFile));
    AddressIndex addresses(openFile(db, info, ".NONE", kAddressIndexFile));
    SicIndex sics(openFile(db, info, ".NONE", kSicIndexFile));
    for (PostingIndex* index : std::initializer_list<PostingIndex*>{&phones, &addresses, &sics}) {
        EXPECT_EQ(index->start(query), -1);
        EXPECT_EQ(index->next(), -1);
        EXPECT_EQ(index->previous(), -1);
    }
    EXPECT_EQ(sics.seekAtLeast(0), -1);
}

// Record numbers of the dump, to compare with what an index delivers.
std::vector<std::int32_t> allRecords(std::size_t count) {
    std::vector<std::int32_t> all(count);
    for (std::size_t i = 0; i < count; ++i) all[i] = static_cast<std::int32_t>(i);
    return all;
}

std::vector<std::int32_t> sorted(const BudgetVector<std::int32_t>& postings) {
    std::vector<std::int32_t> copy(postings.begin(), postings.end());
    std::sort(copy.begin(), copy.end());
    return copy;
}

// Record numbers of the dump grouped by key, in record order; keysOf gives
// the keys one listing files under.
template <class KeysOf>
std::map<std::string, std::vector<std::int32_t>> recordsByKey(const std::vector<Listing>& listings, KeysOf keysOf) {
    std::map<std::string, std::vector<std::int32_t>> groups;
    for (std::size_t r = 0; r < listings.size(); ++r) {
        for (const std::string& key : keysOf(listings[r])) groups[key].push_back(static_cast<std::int32_t>(r));
    }
    return groups;
}

std::vector<std::string> townOf(const Listing& listing) { return {listing.city}; }

std::vector<std::string> sicCodesOf(const Listing& listing) {
    std::vector<std::string> codes;
    std::stringstream list(listing.sic);
    for (std::string code; std::getline(list, code, ',');) {
        if (!code.empty()) codes.push_back(code);
    }
    return codes;
}

ListingRecord emptyQuery() {
    ListingRecord query;
    query.clear();
    query.setRecordNumber(-1);
    return query;
}

TEST(FixtureIndexes, PhoneIndexDeliversEveryListingWithItsNumber) {
    for (const Database& db : kDatabases) {
        if (db.format == DatabaseFormat::Residential) continue;
        SCOPED_TRACE(db.base);
        InfoFile info(logicalName(hostPath(db, ".BIF")));
        const std::vector<Listing> listings = readDumpListings(db);
        PhoneIndex index(openFile(db, info, kPhoneIndexFile));

        // The whole index in order: each posting with its listing's number.
        std::vector<std::int32_t> walk;
        for (std::int32_t p = index.start(emptyQuery()); p != -1; p = index.next()) {
            ASSERT_LT(static_cast<std::size_t>(p), listings.size());
            char number[8];
            std::snprintf(number, sizeof number, "%07u", index.currentNumber());
            EXPECT_EQ(listings[p].phone.substr(3), number) << p;
            walk.push_back(p);
        }
        std::vector<std::int32_t> everyRecord(walk);
        std::sort(everyRecord.begin(), everyRecord.end());
        EXPECT_EQ(everyRecord, allRecords(listings.size()));
        // And back again, from the last posting.
        ASSERT_FALSE(walk.empty()) << "the phone index of " << db.base << " gave no postings";
        for (std::size_t i = walk.size() - 1; i-- > 0;) ASSERT_EQ(index.previous(), walk[i]) << i;
        EXPECT_EQ(index.previous(), -1);

        // Every listing: its whole number, after what is left of the run
        // stepped back into (which may belong to another area code), finds
        // the first listing of that number; its record number positions on it.
        for (std::size_t r = 0; r < listings.size(); ++r) {
            const std::string& phone = listings[r].phone;
            ListingRecord query = emptyQuery();
            setField(query.phone, phone);
            std::int32_t found = index.start(query);
            while (found != -1 && listings[found].phone.compare(0, 3, phone, 0, 3) != 0) {
                found = index.next();
            }
            ASSERT_NE(found, -1) << r;
            EXPECT_EQ(listings[found].phone, phone) << r;
            const std::int32_t before = index.previous();
            if (before != -1) {
                EXPECT_NE(listings[before].phone, phone) << r;
            }
            query.setRecordNumber(static_cast<std::int32_t>(r));
            EXPECT_EQ(index.start(query), static_cast<std::int32_t>(r));
        }
    }
}

TEST(FixtureIndexes, AddressIndexDeliversEachTownAndPositionsOnEveryListing) {
    for (const Database& db : kDatabases) {
        if (db.format == DatabaseFormat::Residential) continue;
        SCOPED_TRACE(db.base);
        InfoFile info(logicalName(hostPath(db, ".BIF")));
        const std::vector<Listing> listings = readDumpListings(db);
        AddressIndex index(openFile(db, info, kAddressIndexFile));

        EXPECT_EQ(sorted(index.collectAll(emptyQuery())), allRecords(listings.size()));
        for (const auto& [town, records] : recordsByKey(listings, townOf)) {
            ListingRecord query = emptyQuery();
            setField(query.city, town);
            std::set<std::int32_t> delivered;
            for (std::int32_t p : index.collectAll(query)) {
                // A town name may begin longer town names.
                EXPECT_EQ(listings[p].city.compare(0, town.size(), town), 0) << town;
                delivered.insert(p);
            }
            for (std::int32_t r : records) EXPECT_TRUE(delivered.count(r)) << town << " " << r;
        }
        for (std::size_t r = 0; r < listings.size(); ++r) {
            ListingRecord query = emptyQuery();
            setField(query.city, listings[r].city);
            setField(query.street, listings[r].street);
            query.setHouseNumber(static_cast<std::uint32_t>(std::atoi(listings[r].house.c_str())));
            query.setRecordNumber(static_cast<std::int32_t>(r));
            EXPECT_EQ(index.start(query), static_cast<std::int32_t>(r));
        }
    }
}

TEST(FixtureIndexes, SicIndexDeliversTheListingsOfEachCodeInOrder) {
    for (const Database& db : kDatabases) {
        if (db.format == DatabaseFormat::Residential) continue;
        SCOPED_TRACE(db.base);
        InfoFile info(logicalName(hostPath(db, ".BIF")));
        const std::vector<Listing> listings = readDumpListings(db);
        SicIndex index(openFile(db, info, kSicIndexFile));

        const auto byCode = recordsByKey(listings, sicCodesOf);
        ASSERT_FALSE(byCode.empty());
        for (const auto& [code, records] : byCode) {
            ListingRecord query = emptyQuery();
            setField(query.sicCodes, code);
            BudgetVector<std::int32_t> postings = index.collectAll(query);
            EXPECT_EQ(std::vector<std::int32_t>(postings.begin(), postings.end()), records) << code;
        }
    }
}

}  // namespace
}  // namespace vx
