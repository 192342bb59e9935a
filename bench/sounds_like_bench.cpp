// The search by sound and spelling inside our process, on a database that
// bench/sounds_like_vs_postgres.sh built: the first page (12 listings, from
// the start of the search) and the count of every listing, for each typed
// name given. The database is opened once, as the program keeps it open;
// each iteration starts the search afresh.
//
//   vorlaxen-sounds-like-bench --database=BASE --names=SMITH,SMYTHE,... [benchmark options]
//
// BASE is a host path without extension; the names are typed as after the ~.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/logical_names.h"
#include "base/memory.h"
#include "search/formats/listing_database.h"
#include "search/formats/open_database.h"
#include "search/query/search_form.h"

namespace {

std::unique_ptr<vx::RecordSource> database;

std::string dosPath(const std::string& host) {
    std::string path = std::filesystem::absolute(host).lexically_normal().string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return "C:" + path;
}

void firstPage(benchmark::State& state, const std::string& typed) {
    const vx::ListingRecord query = vx::buildQuery({.name = "~" + typed});
    vx::ListingRecord listing;
    std::size_t delivered = 0;
    for (auto _ : state) {
        database->start(&query, vx::SearchKind::Search);
        listing.clear();
        delivered = 0;
        for (bool found = database->first(listing); found && delivered < 12; found = database->next(listing)) {
            ++delivered;
            if (delivered == 12) break;
        }
        benchmark::DoNotOptimize(listing);
    }
    state.counters["listings"] = static_cast<double>(delivered);
}

void count(benchmark::State& state, const std::string& typed) {
    const vx::ListingRecord query = vx::buildQuery({.name = "~" + typed});
    auto* listings = dynamic_cast<vx::ListingDatabase*>(database.get());
    std::uint64_t counted = 0;
    for (auto _ : state) {
        database->start(&query, vx::SearchKind::SearchNamesOnly);
        std::optional<std::uint64_t> fromIndex = listings ? listings->countFromIndex() : std::nullopt;
        if (fromIndex) {
            counted = *fromIndex;
        } else {
            vx::ListingRecord listing;
            listing.clear();
            counted = 0;
            for (bool found = database->first(listing); found; found = database->next(listing)) ++counted;
        }
        benchmark::DoNotOptimize(counted);
    }
    state.counters["listings"] = static_cast<double>(counted);
}

}  // namespace

int main(int argc, char** argv) {
    std::string base;
    std::vector<std::string> names;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--database=", 0) == 0) {
            base = argument.substr(11);
        } else if (argument.rfind("--names=", 0) == 0) {
            std::istringstream list(argument.substr(8));
            for (std::string name; std::getline(list, name, ',');) names.push_back(name);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (base.empty() || names.empty()) {
        std::fprintf(stderr, "usage: vorlaxen-sounds-like-bench --database=BASE --names=A,B,...\n");
        return 2;
    }
    vx::initMemory(16000000);
    vx::initFiles();
    std::string problem;
    database = vx::openDatabase(2, dosPath(base), &problem);
    if (!database) {
        std::fprintf(stderr, "cannot open %s: %s\n", base.c_str(), problem.c_str());
        return 2;
    }
    for (const std::string& name : names) {
        benchmark::RegisterBenchmark(("SoundsLikeFirstPage/" + name).c_str(), firstPage, name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("SoundsLikeCount/" + name).c_str(), count, name)->Unit(benchmark::kMicrosecond);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    database.reset();
    return 0;
}
