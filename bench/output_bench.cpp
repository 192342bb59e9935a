// Speed of the output run and of the count over a large format 2 database
// of synthetic listings, in-process and as the program runs them: the
// database's scan with its Escape check, the run's own Escape check before
// each listing, the running count refreshed on the clock, and (for the
// export) the Delimited ASCII text written to a file: as the run writes it
// (ExportDelimitedAscii/run, decoded on threads) and by the pass on one
// thread (ExportDelimitedAscii/oneThread) beside it. The export's figures
// are taken on the wall clock, which counts the threads' work too.
//
//   vorlaxen-output-bench [--listings=N] [--cache=DIR] [--out=DIR] [benchmark options]
//
// N defaults to 10,000,000. The database is built once by the vorlaxen-gen
// and vorlaxen-mkdb programs beside this one and kept in the cache folder
// (default: bench-cache beside the program) for later runs, until the
// generator writes other listings. The export goes
// to a file in the out folder (default /dev/shm when it exists, so that the
// figure is the run's own and not the disk's; else the system's temporary
// folder). Each benchmark reports listings per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/logical_names.h"
#include "base/memory.h"
#include "base/platform/clock.h"
#include "base/platform/drives.h"
#include "base/platform/escape_look_pacer.h"
#include "base/platform/headless_console.h"
#include "base/platform/output_file.h"
#include "output/print/count_run.h"
#include "output/print/listing_writer.h"
#include "output/print/output_pass.h"
#include "output/print/parallel_export.h"
#include "output/print/running_count.h"
#include "search/formats/format2_database.h"
#include "search/query/search_form.h"
#include "ui/screen_surface.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t listingCount = 10000000;
fs::path cacheFolder;
fs::path outFolder;
std::string databaseBase;  // DOS path of the database, without extension

// A console with the terminal's costs where the run meets them: the clock
// is the real one, and the Escape check is paced as the terminal's is,
// finding no key when it looks.
class BenchConsole : public vx::platform::HeadlessConsole {
public:
    std::uint32_t hundredths() override { return vx::platform::hundredthsSinceStart(); }
    bool escapeWaiting() override {
        bool look = pacer_.lookDue();
        benchmark::DoNotOptimize(look);
        return false;
    }

private:
    vx::platform::EscapeLookPacer pacer_{std::chrono::milliseconds(4)};
};

std::string quoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// What a command writes on its standard output.
std::string outputOf(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        ::pclose(pipe);
    }
    return text;
}

std::string fileText(const fs::path& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
        std::fclose(file);
    }
    return text;
}

// Builds the database into the cache unless it is there already, made from
// what the generator writes today (a digest of its first listings stands
// for them); false with a message on standard error when a step fails.
bool prepareDatabase() {
    fs::path programs = fs::read_symlink("/proc/self/exe").parent_path();
    if (cacheFolder.empty()) cacheFolder = programs / "bench-cache";
    fs::path folder = cacheFolder / ("output-" + std::to_string(listingCount));
    databaseBase = vx::platform::dosPathOfHost((folder / "BASE").string());
    const std::string generate =
        quoted(programs / "vorlaxen-gen") + " --count " + std::to_string(listingCount) + " --seed 1 --format 2";
    const std::string stamp = outputOf("{ " + generate + " || true; } | head -n 10001 | cksum");
    // The catalog file is written last, so it stands for the whole database.
    if (fs::exists(folder / "BASE.zkt") && fileText(folder / "generator") == stamp) return true;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    std::fprintf(stderr, "vorlaxen-output-bench: building %u listings into %s\n", listingCount,
                 folder.string().c_str());
    std::string command = "cd " + quoted(folder) + " && " + generate + " | " + quoted(programs / "vorlaxen-mkdb") +
                          " --format 2 --title Bench - BASE >/dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "vorlaxen-output-bench: building the database failed: %s\n", command.c_str());
        fs::remove_all(folder, ignored);
        return false;
    }
    if (std::FILE* file = std::fopen((folder / "generator").c_str(), "w")) {
        std::fputs(stamp.c_str(), file);
        std::fclose(file);
    }
    return true;
}

struct Screen {
    Screen() {
        auto made = std::make_unique<BenchConsole>();
        console = made.get();
        vx::platform::installConsole(std::move(made));
        vx::setEscapeCheck(vx::platform::escapeWaiting);
        surface = std::make_unique<vx::ScreenSurface>(*console);
        window = std::make_unique<vx::WindowSurface>(*surface, 24, 10, 32, 6);
    }
    ~Screen() {
        window.reset();
        surface.reset();
        vx::setEscapeCheck(nullptr);
        vx::platform::installConsole(nullptr);
    }
    BenchConsole* console = nullptr;
    std::unique_ptr<vx::ScreenSurface> surface;
    std::unique_ptr<vx::WindowSurface> window;
};

// The pass that writes the file: the run's own choice (on threads for every
// listing of a database), or the pass on this thread alone.
using ExportPass = vx::PassOutcome (*)(vx::RecordSource&, vx::ListingWriter&, vx::RunningCount&);

vx::PassOutcome passOnOneThread(vx::RecordSource& source, vx::ListingWriter& writer, vx::RunningCount& counter) {
    return vx::passListings(source, &writer, counter);
}

void ExportDelimitedAscii(benchmark::State& state, ExportPass pass) {
    Screen screen;
    vx::Format2Database database(databaseBase);
    const vx::ListingRecord query = vx::buildQuery(vx::SearchFormTexts{});
    const std::string file = vx::platform::dosPathOfHost((outFolder / "vorlaxen-output-bench.txt").string());
    std::int64_t listings = 0;
    for (auto _ : state) {
        std::string reason;
        auto output = vx::platform::OutputFile::open(file, vx::platform::OutputMode::Replace, reason);
        if (output == nullptr) {
            state.SkipWithError(("the export file did not open: " + reason).c_str());
            return;
        }
        vx::ListingWriter writer(*output, vx::OutputLayout::DelimitedAscii, 0);
        vx::RunningCount counter(*screen.window, 20, 2, vx::RunningCount::Align::Left, 0);
        database.start(&query, vx::SearchKind::Search);
        vx::PassOutcome outcome = pass(database, writer, counter);
        if (!writer.flush() || !output->finish() || outcome.listings != listingCount) {
            state.SkipWithError("the export did not write every listing");
            return;
        }
        listings += outcome.listings;
    }
    state.SetItemsProcessed(listings);
    std::error_code ignored;
    fs::remove(outFolder / "vorlaxen-output-bench.txt", ignored);
}
// Real time: the export's threads work while this one writes.
BENCHMARK_CAPTURE(ExportDelimitedAscii, run, vx::passToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ExportDelimitedAscii, oneThread, passOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void CountResidential(benchmark::State& state) {
    Screen screen;
    vx::Format2Database database(databaseBase);
    const vx::ListingRecord query = vx::buildQuery(vx::SearchFormTexts{.limit = vx::LimitChoice::Residential});
    std::int64_t listings = 0;
    for (auto _ : state) {
        vx::RunningCount counter(*screen.window, 24, 2, vx::RunningCount::Align::Right, 12);
        std::uint32_t count = vx::countListings(database, query, counter);
        if (count == 0) {
            state.SkipWithError("nothing was counted");
            return;
        }
        listings += count;
    }
    state.SetItemsProcessed(listings);
}
BENCHMARK(CountResidential)->Unit(benchmark::kMillisecond);

// Takes this program's own options out of the arguments before the
// benchmark library sees them.
bool takeOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--listings=")) {
            char* end = nullptr;
            unsigned long value = std::strtoul(argv[i] + 11, &end, 10);
            if (*end != '\0' || value == 0 || value > 50000000) {
                std::fprintf(stderr, "vorlaxen-output-bench: bad listing count '%s'\n", argv[i]);
                return false;
            }
            listingCount = static_cast<std::uint32_t>(value);
        } else if (arg.starts_with("--cache=")) {
            cacheFolder = fs::absolute(std::string(arg.substr(8)));
        } else if (arg.starts_with("--out=")) {
            outFolder = fs::absolute(std::string(arg.substr(6)));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (outFolder.empty()) outFolder = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!takeOptions(argc, argv)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    vx::initMemory(512u * 1024u * 1024u);
    vx::initFiles();
    if (!prepareDatabase()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
