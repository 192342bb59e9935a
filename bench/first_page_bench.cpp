// How long the search screen takes from Enter to its first page drawn, on
// a database of synthetic listings, measured in-process on the headless
// console with the program's own memory budget: the whole pass (query
// built from the form, source started, a page of listings fetched and
// drawn). A second benchmark pages down and back over listings the list
// already holds, which must not touch the database at all.
//
// With the count running: every search counts its listings on a thread of
// its own after the first page is drawn. For a search for a text inside the
// names ( JACKS, a scan of every name) and for a city (RICHMOND, an index),
// the benchmarks time Enter while the last search's count still runs (it
// is stopped, the first page drawn, the new count started), PgDn over
// listings the list does not hold yet while the count runs, and the count
// itself, from the end of the Enter pass to its total.
//
// The database is built when the program starts, in a fresh temporary
// folder, by the vorlaxen-gen and vorlaxen-mkdb programs beside this one,
// unless --database names one that exists already.
//
//   vorlaxen-first-page-bench [--listings=N] [--database=BASE] [--name=TEXT]
//                             [benchmark options]
//
// N defaults to 10,000,000 (the goal: under 5 ms to the first page); BASE
// is a host path without extension (a catalog file BASE.zkt beside it);
// TEXT (default SMITH) is typed into the Name row.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "base/logical_names.h"
#include "base/memory.h"
#include "base/platform/drives.h"
#include "base/platform/headless_console.h"
#include "shell/main_screen.h"
#include "shell/screen_startup.h"
#include "shell/search_screen.h"
#include "shell/shutdown.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t listingCount = 10000000;
std::string givenDatabase;
std::string typedName = "SMITH";
fs::path workFolder;  // temporary: the built database and the settings
fs::path databaseFolder;

std::string quoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

bool makeWorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "vx-first-page-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("vorlaxen-first-page-bench: temporary folder");
        return false;
    }
    workFolder = pattern;
    return true;
}

bool buildDatabase() {
    fs::path programs = fs::read_symlink("/proc/self/exe").parent_path();
    databaseFolder = workFolder / "db";
    fs::create_directories(databaseFolder);
    std::string command = "cd " + quoted(databaseFolder) + " && " + quoted(programs / "vorlaxen-gen") + " --count " +
                          std::to_string(listingCount) + " --seed 1 --format 2 | " +
                          quoted(programs / "vorlaxen-mkdb") + " --format 2 --title Bench - BENCH >/dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "vorlaxen-first-page-bench: building the database failed: %s\n", command.c_str());
        return false;
    }
    return true;
}

// The search screen with the database chosen and the name typed, ready
// for Enter.
struct ScreenRig {
    vx::platform::HeadlessConsole* console = nullptr;
    vx::ShellSession session;
    std::unique_ptr<vx::SearchScreen> screen;

    // The typed name in the Name row, and a city in the City row.
    bool open(std::string_view name = typedName, std::string_view city = {}) {
        auto made = std::make_unique<vx::platform::HeadlessConsole>(25, true);
        console = made.get();
        vx::platform::installConsole(std::move(made));
        session.programDirectory = vx::platform::dosPathOfHost(workFolder.string()) + "\\";
        vx::createMainScreen(session, *console);
        vx::prepareSearchScreen(session);
        vx::createSearchParts(session);
        screen = std::make_unique<vx::SearchScreen>(session, vx::screenServices());
        if (!screen->runPass() || !session.currentSource) return false;
        console->typeText(name);
        if (!city.empty()) {
            console->pushKey(vx::key::kDown);
            console->typeText(city);
        }
        while (console->keysLeft() > 0) screen->runPass();
        return true;
    }
    ~ScreenRig() {
        screen.reset();
        vx::releaseSession(session);
        vx::platform::installConsole(nullptr);
    }
    void press(vx::KeyCode key) {
        console->pushKey(key);
        screen->runPass();
    }
    bool counting() const { return screen->listed().count().state() == vx::CountState::Running; }
    // A search whose count has just started, and the focus on the list.
    void searchAgain() {
        press(vx::key::kEnter);
        press(vx::key::kTab);
    }
};

void FirstPageAfterEnter(benchmark::State& state) {
    ScreenRig rig;
    if (!rig.open()) {
        state.SkipWithError("the database did not open");
        return;
    }
    for (auto _ : state) rig.press(vx::key::kEnter);
    const std::uint32_t shown = rig.session.ring->shownLines();
    if (shown == 0) state.SkipWithError("the search found nothing");
    state.counters["lines"] = shown;
}
BENCHMARK(FirstPageAfterEnter)->Unit(benchmark::kMicrosecond);

// PgDn then PgUp over a second page that is already held.
void PageOverHeldListings(benchmark::State& state) {
    ScreenRig rig;
    if (!rig.open()) {
        state.SkipWithError("the database did not open");
        return;
    }
    rig.press(vx::key::kEnter);
    rig.press(vx::key::kTab);
    rig.press(vx::key::kPageDown);
    rig.press(vx::key::kPageUp);
    if (rig.session.ring->heldCount() < 2 * rig.session.ring->listLines()) {
        state.SkipWithError("fewer than two pages of results");
        return;
    }
    for (auto _ : state) {
        rig.press(vx::key::kPageDown);
        rig.press(vx::key::kPageUp);
    }
}
BENCHMARK(PageOverHeldListings)->Unit(benchmark::kMicrosecond);

// How many of the keys met a count still running. A label, not a counter:
// the CSV output wants the same counters in every benchmark.
std::string countingLabel(std::int64_t whileCounting, benchmark::IterationCount keys) {
    return "count running at " + std::to_string(whileCounting * 100 / std::max<benchmark::IterationCount>(keys, 1)) +
           "% of the keys";
}

// Enter while the last search's count still runs: that count is stopped,
// the first page drawn and the new count started, all in the pass timed.
void FirstPageWhileCounting(benchmark::State& state, std::string_view name, std::string_view city) {
    ScreenRig rig;
    if (!rig.open(name, city)) {
        state.SkipWithError("the database did not open");
        return;
    }
    rig.press(vx::key::kEnter);
    std::int64_t whileCounting = 0;
    for (auto _ : state) {
        whileCounting += rig.counting() ? 1 : 0;
        rig.press(vx::key::kEnter);
    }
    if (rig.session.ring->shownLines() == 0) state.SkipWithError("the search found nothing");
    state.SetLabel(countingLabel(whileCounting, state.iterations()));
}
BENCHMARK_CAPTURE(FirstPageWhileCounting, substring, " JACKS", "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstPageWhileCounting, city, "", "RICHMOND")->Unit(benchmark::kMicrosecond);

// PgDn onto listings the list does not hold, each asked of the database,
// while the count runs; a count that has finished is started again (and a
// list at its end begun again) outside the time.
void PageDownWhileCounting(benchmark::State& state, std::string_view name, std::string_view city) {
    ScreenRig rig;
    if (!rig.open(name, city)) {
        state.SkipWithError("the database did not open");
        return;
    }
    rig.searchAgain();
    const vx::ResultRing& ring = *rig.session.ring;
    if (ring.shownLines() < ring.listLines()) {
        state.SkipWithError("fewer than a page of results");
        return;
    }
    std::int64_t whileCounting = 0;
    for (auto _ : state) {
        if (!rig.counting() || ring.shownLines() < ring.listLines()) {
            state.PauseTiming();
            rig.searchAgain();
            state.ResumeTiming();
        }
        whileCounting += rig.counting() ? 1 : 0;
        rig.press(vx::key::kPageDown);
    }
    state.SetLabel(countingLabel(whileCounting, state.iterations()));
}
BENCHMARK_CAPTURE(PageDownWhileCounting, substring, " JACKS", "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PageDownWhileCounting, city, "", "RICHMOND")->Unit(benchmark::kMicrosecond);

// The count on its thread, from the end of the Enter pass (the first page
// drawn, the count started) to its total, the screen waiting for keys.
void CountOnItsThread(benchmark::State& state, std::string_view name, std::string_view city) {
    ScreenRig rig;
    if (!rig.open(name, city)) {
        state.SkipWithError("the database did not open");
        return;
    }
    for (auto _ : state) {
        rig.press(vx::key::kEnter);
        const auto started = std::chrono::steady_clock::now();
        while (rig.counting()) std::this_thread::sleep_for(std::chrono::microseconds(50));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    if (rig.screen->listed().count().state() != vx::CountState::Done) state.SkipWithError("the count did not finish");
    state.SetLabel(std::to_string(rig.screen->listed().count().known()) + " listings");
}
BENCHMARK_CAPTURE(CountOnItsThread, substring, " JACKS", "")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountOnItsThread, city, "", "RICHMOND")->UseManualTime()->Unit(benchmark::kMillisecond);

// Takes this program's own options out of the arguments before the
// benchmark library sees them.
bool takeOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.rfind("--listings=", 0) == 0) {
            char* end = nullptr;
            unsigned long value = std::strtoul(argv[i] + 11, &end, 10);
            if (*end != '\0' || value == 0 || value > 50000000) {
                std::fprintf(stderr, "vorlaxen-first-page-bench: bad listing count '%s'\n", argv[i]);
                return false;
            }
            listingCount = static_cast<std::uint32_t>(value);
        } else if (arg.rfind("--database=", 0) == 0) {
            givenDatabase = std::string(arg.substr(11));
        } else if (arg.rfind("--name=", 0) == 0) {
            typedName = std::string(arg.substr(7));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

// Drive D is the database's folder and the only drive searched, so the
// selection opens it without asking.
void pointDrivesAtDatabase() {
    setenv("VORLAXEN_DRIVES", ("D=" + databaseFolder.string()).c_str(), 1);
    setenv("USEDRIVE", "D", 1);
    vx::initFiles();
}

}  // namespace

int main(int argc, char** argv) {
    if (!takeOptions(argc, argv)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    vx::initMemory(16000000);  // the program's own budget
    if (!makeWorkFolder()) return 1;
    if (givenDatabase.empty()) {
        if (!buildDatabase()) return 1;
    } else {
        databaseFolder = fs::path(givenDatabase).parent_path();
    }
    pointDrivesAtDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(workFolder, ignored);
    return 0;
}
