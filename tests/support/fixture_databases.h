// The independent fixture databases: the one list of them, where their
// files lie, their expected dumps, and opening them as the catalog would.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "search/database/listing_codec.h"
#include "search/formats/format1_database.h"
#include "search/formats/format2_database.h"
#include "search/query/search_form.h"

namespace vx::test {

struct FixtureDatabase {
    const char* folder;  // under fixtures/, holding dump.tsv
    const char* base;    // base path inside the folder
    DatabaseFormat format;
};

inline const std::vector<FixtureDatabase>& fixtureDatabases() {
    static const std::vector<FixtureDatabase> all = {
        {"fmt1", "FMT1", DatabaseFormat::Residential},    {"fmt2", "FMT2", DatabaseFormat::ZipCoded},
        {"fmt3", "FMT3", DatabaseFormat::PostalCoded},    {"merge/mrga", "MRGA", DatabaseFormat::ZipCoded},
        {"merge/mrgb", "MRGB", DatabaseFormat::ZipCoded},
    };
    return all;
}

inline std::string fixtureFolder(const FixtureDatabase& db) { return std::string(VX_FIXTURES_DIR) + "/" + db.folder; }

// The host path of the database's files, without an extension.
inline std::string fixtureBase(const FixtureDatabase& db) { return fixtureFolder(db) + "/" + db.base; }

struct DumpRow {
    int recordNumber;
    std::string line;  // Delimited ASCII, without its CR LF
};

// dump.tsv: record number, a tab, the line.
inline std::vector<DumpRow> readDump(const FixtureDatabase& db) {
    std::vector<DumpRow> rows;
    std::ifstream in(fixtureFolder(db) + "/dump.tsv", std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        std::size_t tab = text.find('\t');
        if (tab == std::string::npos) continue;
        rows.push_back(DumpRow{std::stoi(text.substr(0, tab)), text.substr(tab + 1)});
    }
    return rows;
}

// The DOS path (drive C is the host root) of a fixture database's base
// path, given below the fixtures folder ("fmt2/FMT2").
inline std::string fixtureDosBase(const std::string& relative) {
    std::filesystem::path host =
        std::filesystem::absolute(std::string(VX_FIXTURES_DIR) + "/" + relative).lexically_normal();
    std::string path = host.string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return "C:" + path;
}

inline std::unique_ptr<Format1Database> openFormat1() {
    return std::make_unique<Format1Database>(fixtureDosBase("fmt1/FMT1"));
}
inline std::unique_ptr<Format2Database> openFormat2() {
    return std::make_unique<Format2Database>(fixtureDosBase("fmt2/FMT2"));
}
inline std::unique_ptr<Format3Database> openFormat3() {
    return std::make_unique<Format3Database>(fixtureDosBase("fmt3/FMT3"));
}

// A search form filled row by row: Form().name("BOYD").city("ERIE").
class Form {
public:
    Form& name(std::string text) { return set(&SearchFormTexts::name, std::move(text)); }
    Form& city(std::string text) { return set(&SearchFormTexts::city, std::move(text)); }
    Form& state(std::string text) { return set(&SearchFormTexts::state, std::move(text)); }
    Form& address(std::string text) { return set(&SearchFormTexts::address, std::move(text)); }
    Form& zip(std::string text) { return set(&SearchFormTexts::zip, std::move(text)); }
    Form& phone(std::string text) { return set(&SearchFormTexts::phone, std::move(text)); }
    Form& sic(std::string text) { return set(&SearchFormTexts::sic, std::move(text)); }
    Form& limit(LimitChoice choice) {
        texts_.limit = choice;
        return *this;
    }
    operator SearchFormTexts() const { return texts_; }
    operator ListingRecord() const { return buildQuery(texts_); }

private:
    Form& set(std::string SearchFormTexts::*row, std::string text) {
        texts_.*row = std::move(text);
        return *this;
    }
    SearchFormTexts texts_;
};

// Every listing the source delivers after start, forward.
inline std::vector<ListingRecord> deliverAll(RecordSource& source, const ListingRecord& query,
                                             SearchKind kind = SearchKind::Search) {
    source.start(&query, kind);
    std::vector<ListingRecord> delivered;
    ListingRecord listing;
    listing.clear();
    for (bool found = source.first(listing); found; found = source.next(listing)) {
        delivered.push_back(listing);
    }
    return delivered;
}

inline std::vector<std::int32_t> recordNumbers(const std::vector<ListingRecord>& listings) {
    std::vector<std::int32_t> numbers;
    for (const ListingRecord& listing : listings) numbers.push_back(listing.recordNumber());
    return numbers;
}

}  // namespace vx::test
