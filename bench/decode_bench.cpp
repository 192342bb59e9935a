// Reading and decoding speed of a format 2 database of synthetic listings:
// forward reads of the main record file, the decode of every listing in
// record order, and two searches through the database object (a name
// prefix in name order, a city through the address index).
//
// The database is built when the program starts, in a fresh temporary
// folder, by the vorlaxen-gen and vorlaxen-mkdb programs beside this one.
//
//   vorlaxen-decode-bench [--listings=N] [benchmark options]
//
// N defaults to 200000. Each benchmark reports items per second: records
// read, listings decoded or listings delivered.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/logical_names.h"
#include "base/memory.h"
#include "base/platform/drives.h"
#include "search/database/database_files.h"
#include "search/formats/format2_database.h"
#include "search/query/search_form.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t listingCount = 200000;
fs::path workFolder;
std::string databaseBase;  // DOS path of the database, without extension

std::string quoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// Generates the listings and builds the database; false with a message
// on standard error when a step fails.
bool buildDatabase() {
    fs::path programs = fs::read_symlink("/proc/self/exe").parent_path();
    std::string pattern = (fs::temp_directory_path() / "vx-decode-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("vorlaxen-decode-bench: temporary folder");
        return false;
    }
    workFolder = pattern;
    std::string command = "cd " + quoted(workFolder) + " && " + quoted(programs / "vorlaxen-gen") + " --count " +
                          std::to_string(listingCount) + " --seed 1 --format 2 | " +
                          quoted(programs / "vorlaxen-mkdb") + " --format 2 --title Bench - BASE >/dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "vorlaxen-decode-bench: building the database failed: %s\n", command.c_str());
        std::error_code ignored;
        fs::remove_all(workFolder, ignored);
        return false;
    }
    databaseBase = vx::platform::dosPathOfHost((workFolder / "BASE").string());
    return true;
}

std::unique_ptr<vx::DatabaseFiles> openFiles(benchmark::State& state) {
    auto files = vx::DatabaseFiles::open(databaseBase, vx::DatabaseFormat::ZipCoded);
    if (files->count() != static_cast<std::int32_t>(listingCount)) {
        state.SkipWithError("the database does not hold the listings it was built from");
    }
    return files;
}

void ForwardRead(benchmark::State& state) {
    std::unique_ptr<vx::DatabaseFiles> files = openFiles(state);
    vx::KeyedRecordFile& main = files->mainFile();
    const std::int32_t count = files->count();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (std::int32_t n = 0; n < count; ++n) {
            if (main.read(n) != n) {
                state.SkipWithError("a record did not read");
                return;
            }
            bytes += main.record().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ForwardRead)->Unit(benchmark::kMillisecond);

void DecodeAll(benchmark::State& state) {
    std::unique_ptr<vx::DatabaseFiles> files = openFiles(state);
    const std::int32_t count = files->count();
    vx::ListingRecord listing;
    listing.clear();
    for (auto _ : state) {
        for (std::int32_t n = 0; n < count; ++n) {
            if (!files->decode(n, listing)) {
                state.SkipWithError("a listing did not decode");
                return;
            }
            benchmark::DoNotOptimize(listing);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(DecodeAll)->Unit(benchmark::kMillisecond);

// Every listing a search delivers, from first to the end.
void deliverAll(benchmark::State& state, const vx::SearchFormTexts& form) {
    vx::Format2Database database(databaseBase);
    const vx::ListingRecord query = vx::buildQuery(form);
    vx::ListingRecord listing;
    listing.clear();
    std::int64_t delivered = 0;
    for (auto _ : state) {
        database.start(&query, vx::SearchKind::Search);
        for (bool found = database.first(listing); found; found = database.next(listing)) ++delivered;
    }
    if (delivered == 0) state.SkipWithError("the search delivered nothing");
    state.SetItemsProcessed(delivered);
    state.counters["per_search"] = static_cast<double>(delivered) / static_cast<double>(state.iterations());
}

void NamePrefixSearch(benchmark::State& state) { deliverAll(state, vx::SearchFormTexts{.name = "S"}); }
BENCHMARK(NamePrefixSearch)->Unit(benchmark::kMillisecond);

void CitySearch(benchmark::State& state) { deliverAll(state, vx::SearchFormTexts{.city = "WAVERLY"}); }
BENCHMARK(CitySearch)->Unit(benchmark::kMillisecond);

// Takes --listings=N out of the arguments before the benchmark library
// sees them.
bool takeListingCount(int& argc, char** argv) {
    constexpr std::string_view kOption = "--listings=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.substr(0, kOption.size()) != kOption) {
            argv[kept++] = argv[i];
            continue;
        }
        char* end = nullptr;
        unsigned long value = std::strtoul(argv[i] + kOption.size(), &end, 10);
        if (*end != '\0' || value == 0 || value > 50000000) {
            std::fprintf(stderr, "vorlaxen-decode-bench: bad listing count '%s'\n", argv[i]);
            return false;
        }
        listingCount = static_cast<std::uint32_t>(value);
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!takeListingCount(argc, argv)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    vx::initMemory(512u * 1024u * 1024u);
    vx::initFiles();
    if (!buildDatabase()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(workFolder, ignored);
    return 0;
}
