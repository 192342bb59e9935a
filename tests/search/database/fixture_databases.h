// The independent fixture databases and their expected dumps.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "search/database/listing_codec.h"

namespace vx::test {

struct FixtureDatabase {
    const char* folder;  // under fixtures/, holding dump.tsv
    const char* base;    // base path inside the folder
    DatabaseFormat format;
};

inline const std::vector<FixtureDatabase>& fixtureDatabases() {
    static const std::vector<FixtureDatabase> all = {
        {"fmt1", "FMT1", DatabaseFormat::Residential},
        {"fmt2", "FMT2", DatabaseFormat::ZipCoded},
        {"fmt3", "FMT3", DatabaseFormat::PostalCoded},
        {"merge/mrga", "MRGA", DatabaseFormat::ZipCoded},
        {"merge/mrgb", "MRGB", DatabaseFormat::ZipCoded},
    };
    return all;
}

inline std::string fixtureFolder(const FixtureDatabase& db) {
    return std::string(VX_FIXTURES_DIR) + "/" + db.folder;
}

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

}  // namespace vx::test
