// Our engine and the SQLite library side by side, in one run, on the same
// listings: the vorlaxen database and the sqlite3 file that
// bench/prepare_data.sh made from one generated CSV (SQLite with indexes on
// name, on (area code, phone) and on city). Each piece of work is timed
// once per engine, with the database opened beforehand, and both must give
// the same number of rows, or the benchmark reports an error.
//
//   vorlaxen-peer-bench --data=DIR [--smoke] [benchmark options]
//
// DIR holds vx/BENCH.* and listings.sqlite. --smoke runs every benchmark
// once (the CI's check on a small database).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/logical_names.h"
#include "base/memory.h"
#include "base/platform/drives.h"
#include "output/layouts/delimited_ascii.h"
#include "search/formats/format2_database.h"
#include "search/query/search_form.h"

namespace {

std::string dataFolder;
bool smoke = false;
int failures = 0;  // benchmarks that reported an error

// ---- the work, as both engines do it ----

// One piece of work: the search form's texts for our engine, and the SQL
// with its bound texts for SQLite (outside texts are always bound, never
// spliced into the statement).
struct Work {
    const char* name;
    vx::SearchFormTexts form;
    std::uint64_t limit;  // listings to deliver; 0 for all
    bool count;           // count only (kind 1), else decode every listing
    bool exportText;      // format every listing in Delimited ASCII
    const char* sql;
    std::vector<std::string> parameters;
};

// The area code and number of the CSV's first listing, the one the phone
// look-up asks for: 216 and 5500849 in the 10 million of seed 7.
std::pair<std::string, std::string> firstListingPhone() {
    std::pair<std::string, std::string> phone{"216", "5500849"};
    std::FILE* csv = std::fopen((dataFolder + "/listings.csv").c_str(), "r");
    if (csv == nullptr) return phone;
    char line[1024];
    if (std::fgets(line, sizeof line, csv) != nullptr && std::fgets(line, sizeof line, csv) != nullptr &&
        std::strchr(line, '"') == nullptr) {
        std::vector<std::string> fields(1);
        for (const char* c = line; *c != '\0' && *c != '\n'; ++c) {
            if (*c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += *c;
            }
        }
        if (fields.size() > 9) phone = {fields[8], fields[9]};
    }
    std::fclose(csv);
    return phone;
}

const std::vector<Work>& works() {
    static const auto [area, number] = firstListingPhone();
    static const std::vector<Work> all = {
        {"NamePrefixFirstPage",
         {.name = "SMITH J"},
         12,
         false,
         false,
         "SELECT * FROM listings WHERE name >= ?1 AND name < ?2 ORDER BY name LIMIT 12",
         {"SMITH J", "SMITH K"}},
        {"ReversePhone",
         {.phone = area + number},
         0,
         false,
         false,
         "SELECT * FROM listings WHERE area_code = ?1 AND phone = ?2",
         {area, number}},
        {"NameSubstringCount",
         {.name = " JACKS"},
         0,
         true,
         false,
         "SELECT count(*) FROM listings WHERE instr(name, ?1) > 0",
         {"JACKS"}},
        {"CityCount",
         {.city = "RICHMOND"},
         0,
         true,
         false,
         "SELECT count(*) FROM listings WHERE city >= ?1 AND city < ?2",
         {"RICHMOND", "RICHMONE"}},
        {"SicCount",
         {.sic = "5812"},
         0,
         true,
         false,
         "SELECT count(*) FROM listings WHERE instr(sic_codes, ?1) > 0",
         {"5812"}},
        {"Export100k",
         {.name = "S"},
         100000,
         false,
         true,
         "SELECT * FROM listings WHERE name >= ?1 AND name < ?2 ORDER BY name LIMIT 100000",
         {"S", "T"}},
    };
    return all;
}

// ---- our engine ----

std::string databaseBase() { return vx::platform::dosPathOfHost(dataFolder + "/vx/BENCH"); }

// Runs the work once on the open database; gives the listings delivered
// (or counted) and the bytes of exported text.
std::uint64_t runOurs(vx::Format2Database& database, const Work& work, std::uint64_t& textBytes) {
    const vx::ListingRecord query = vx::buildQuery(work.form);
    database.start(&query, work.count ? vx::SearchKind::SearchNamesOnly : vx::SearchKind::Search);
    // A count as vorlaxen-find makes it on one thread: from an index alone
    // where one answers the query, by the names where it looks inside them.
    if (work.count) {
        if (std::optional<std::uint64_t> counted = database.countFromIndex()) return *counted;
        if (std::optional<std::uint64_t> counted = database.countOnThisThread()) return *counted;
    }
    vx::ListingRecord listing;
    listing.clear();
    std::uint64_t delivered = 0;
    for (bool found = database.first(listing); found; found = database.next(listing)) {
        if (work.exportText) textBytes += vx::formatDelimitedAscii(listing).size();
        benchmark::DoNotOptimize(listing);
        if (++delivered == work.limit) break;
    }
    return delivered;
}

// ---- SQLite ----

struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Sqlite = std::unique_ptr<sqlite3, SqliteClose>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

Sqlite openSqlite() {
    sqlite3* db = nullptr;
    std::string path = dataFolder + "/listings.sqlite";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return Sqlite(db);
}

// The peer of Delimited ASCII: the same twelve quoted fields from the row.
std::size_t delimitedRow(sqlite3_stmt* row, std::string& line) {
    line.clear();
    static const int kColumns[] = {0, 1, 2, 4, 5, 6, 7, 8, 10, 12, 11, 13};
    for (int column : kColumns) {
        if (!line.empty()) line += ',';
        line += '"';
        const unsigned char* text = sqlite3_column_text(row, column);
        if (text != nullptr) line += reinterpret_cast<const char*>(text);
        if (column == 8) {
            const unsigned char* phone = sqlite3_column_text(row, 9);
            if (phone != nullptr) line += reinterpret_cast<const char*>(phone);
        }
        line += '"';
    }
    line += "\r\n";
    return line.size();
}

// Runs the prepared statement once; gives the rows (or the count it
// selects) and the bytes of exported text.
std::uint64_t runSqlite(sqlite3_stmt* statement, const Work& work, std::uint64_t& textBytes) {
    sqlite3_reset(statement);
    std::uint64_t rows = 0;
    std::string line;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (work.count) {
            rows = static_cast<std::uint64_t>(sqlite3_column_int64(statement, 0));
            continue;
        }
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        }
        if (work.exportText) textBytes += delimitedRow(statement, line);
        ++rows;
    }
    return rows;
}

Statement prepare(sqlite3* db, const Work& work) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, work.sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    for (std::size_t i = 0; i < work.parameters.size(); ++i) {
        const std::string& text = work.parameters[i];
        sqlite3_bind_text(statement, static_cast<int>(i + 1), text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    return Statement(statement);
}

// ---- the benchmarks ----

// The rows our engine gives for each work, so that SQLite's can be checked
// against them.
std::vector<std::uint64_t> ourRows;

void benchOurs(benchmark::State& state, std::size_t index) {
    const Work& work = works()[index];
    vx::Format2Database database(databaseBase());
    if (database.listingCount() == 0) {
        state.SkipWithError("no vorlaxen database in the data folder");
        ++failures;
        return;
    }
    std::uint64_t rows = 0;
    std::uint64_t textBytes = 0;
    for (auto _ : state) rows = runOurs(database, work, textBytes);
    ourRows[index] = rows;
    state.counters["rows"] = static_cast<double>(rows);
    if (rows == 0) {
        state.SkipWithError("the search delivered nothing");
        ++failures;
    }
}

void benchSqlite(benchmark::State& state, std::size_t index) {
    const Work& work = works()[index];
    Sqlite db = openSqlite();
    Statement statement = db ? prepare(db.get(), work) : nullptr;
    if (!statement) {
        state.SkipWithError("no sqlite3 database in the data folder");
        ++failures;
        return;
    }
    std::uint64_t rows = 0;
    std::uint64_t textBytes = 0;
    for (auto _ : state) rows = runSqlite(statement.get(), work, textBytes);
    state.counters["rows"] = static_cast<double>(rows);
    if (rows != ourRows[index]) {
        std::string message =
            "SQLite gives " + std::to_string(rows) + " rows, vorlaxen " + std::to_string(ourRows[index]);
        state.SkipWithError(message.c_str());
        ++failures;
    }
}

void registerAll() {
    ourRows.assign(works().size(), 0);
    for (std::size_t i = 0; i < works().size(); ++i) {
        const std::string name = works()[i].name;
        auto* ours =
            benchmark::RegisterBenchmark((name + "/vorlaxen").c_str(), [i](benchmark::State& s) { benchOurs(s, i); });
        auto* peer =
            benchmark::RegisterBenchmark((name + "/sqlite").c_str(), [i](benchmark::State& s) { benchSqlite(s, i); });
        for (auto* bench : {ours, peer}) {
            bench->Unit(benchmark::kMicrosecond);
            if (smoke) bench->Iterations(1);
        }
    }
}

// Takes --data=DIR and --smoke out of the arguments before the benchmark
// library sees them.
void takeOwnOptions(int& argc, char** argv) {
    constexpr std::string_view kData = "--data=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.substr(0, kData.size()) == kData) {
            dataFolder = std::string(arg.substr(kData.size()));
        } else if (arg == "--smoke") {
            smoke = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    takeOwnOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    if (dataFolder.empty()) {
        std::fprintf(stderr, "usage: vorlaxen-peer-bench --data=DIR [--smoke] [benchmark options]\n");
        return 2;
    }
    vx::initMemory(16000000);
    vx::initFiles();
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failures == 0 ? 0 : 1;
}
