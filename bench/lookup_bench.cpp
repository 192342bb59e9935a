// Start-up and typing costs of the look-up tables: loading all five tables
// from beside the program (the goal is under 20 ms together), and filtering
// the SIC table as a user types into the pick list (under 1 ms per key).
//
//   vorlaxen-lookup-bench [--data=DIR] [benchmark options]
//
// DIR holds state.asc, sic.asc, area.asc, province.asc and carea.asc; by
// default the folder of this program, where the build puts the data files.
// A table that is missing there is replaced by a synthetic one of the size
// the real file has (about 1,100 SIC lines, 400 area codes), written to a
// temporary folder, so the figures stay meaningful on any checkout.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/data_files.h"
#include "base/logical_names.h"
#include "base/memory.h"
#include "base/platform/drives.h"
#include "shell/lookup_tables.h"

namespace fs = std::filesystem;

namespace {

fs::path dataFolder;
std::string programDirectory;  // DOS path with its trailing backslash

struct TableSize {
    const char* name;
    int lines;
};
constexpr TableSize kTables[] = {
    {"state.asc", 56}, {"sic.asc", 1100}, {"area.asc", 400}, {"province.asc", 13}, {"carea.asc", 45}};

void writeSynthetic(const fs::path& file, int lines) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < lines; ++i) {
        out << '"' << (1000 + i * 7) % 10000 << "\",\"SYNTHETIC DESCRIPTION NUMBER " << i
            << " OF SOME INDUSTRY, NOT ELSEWHERE CLASSIFIED\"\r\n";
    }
}

// A folder with all five tables: the real ones where they exist, synthetic
// stand-ins for the others.
fs::path prepareTables(const fs::path& from) {
    std::string pattern = (fs::temp_directory_path() / "vxlookupXXXXXX").string();
    fs::path folder = mkdtemp(pattern.data());
    for (const TableSize& table : kTables) {
        if (fs::exists(from / table.name))
            fs::copy_file(from / table.name, folder / table.name);
        else {
            std::fprintf(stderr, "%s not found in %s: using a synthetic one of %d lines\n", table.name, from.c_str(),
                         table.lines);
            writeSynthetic(folder / table.name, table.lines);
        }
    }
    return folder;
}

void LoadFiveTables(benchmark::State& state) {
    std::int64_t entries = 0;
    for (auto _ : state) {
        vx::LookupTables tables = vx::loadLookupTables(programDirectory);
        entries = tables.sic->entryCount();
        benchmark::DoNotOptimize(tables);
    }
    state.counters["sic_entries"] = static_cast<double>(entries);
}
BENCHMARK(LoadFiveTables)->Unit(benchmark::kMillisecond);

// One filter per iteration, going round the texts of typing a code and then
// a description, so the time shown is the time of one key.
void FilterSicPerKey(benchmark::State& state) {
    std::unique_ptr<vx::LookupTable> sic = vx::LookupTable::load(programDirectory + "sic.asc");
    const std::string_view typed[] = {"5", "58", "581", "5812", "E", "EA", "EAT", "EATI", "EATIN", "EATING", ""};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sic->filter(typed[next]));
        next = (next + 1) % std::size(typed);
    }
}
BENCHMARK(FilterSicPerKey)->Unit(benchmark::kMicrosecond);

bool takeDataFolder(int& argc, char** argv) {
    constexpr std::string_view kOption = "--data=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with(kOption))
            dataFolder = std::string(arg.substr(kOption.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    dataFolder = fs::path(argv[0]).parent_path();
    takeDataFolder(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    vx::initMemory(512u * 1024u * 1024u);
    vx::initFiles();

    const fs::path folder = prepareTables(dataFolder.empty() ? fs::path(".") : dataFolder);
    programDirectory = vx::platform::dosPathOfHost(fs::absolute(folder).string()) + "\\";
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);
    return vx::missingDataFiles().empty() ? 0 : 1;
}
