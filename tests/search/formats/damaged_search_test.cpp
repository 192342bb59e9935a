// Searches over damaged copies of the fixture databases (one file cut short
// or with flipped bits at a time): every search must answer, without a crash
// or reading outside its buffers (the sanitizer build checks that). What
// they deliver from damaged data is not checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "search/database/file_format.h"
#include "search/formats/open_database.h"
#include "support/fixture_databases.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;
using test::Form;

Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The queries that reach every scan of the formats: name order, substring,
// each index, the SIC filter, impossible and inferred criteria.
const SearchFormTexts kQueries[] = {
    Form().name("B"),
    Form().name(" A"),
    Form().city("E"),
    Form().city("Q").address("1 Z"),
    Form().phone("802"),
    Form().phone("8023110697"),
    Form().sic("7"),
    Form().city("J").sic("72"),
    Form().state("NY").zip("05"),
    Form().phone("212").name("E"),
};

// Runs each query forward with a bounded number of steps, then browses from
// its first listing and steps back after a seek.
void searchEverything(RecordSource& source) {
    for (const SearchFormTexts& form : kQueries) {
        ListingRecord query = buildQuery(form);
        source.start(&query, SearchKind::Search);
        ListingRecord listing;
        listing.clear();
        std::vector<ListingRecord> seen;
        bool found = source.first(listing);
        for (; found && seen.size() < 50; found = source.next(listing)) seen.push_back(listing);
        // The counts that read no listing, or test names on threads.
        if (auto* database = dynamic_cast<ListingDatabase*>(&source)) {
            database->start(&query, SearchKind::SearchNamesOnly);
            database->countFromIndex();
            database->start(&query, SearchKind::SearchNamesOnly);
            database->countInParallel(3, 0);
        }
        if (seen.empty()) continue;
        ListingRecord kept = seen.back();
        source.seek(kept, true);
        for (int i = 0; i < 50 && source.previous(kept); ++i) {
        }
        for (SearchKind kind : {SearchKind::BrowseStreet, SearchKind::BrowsePhone, SearchKind::BrowseFromName}) {
            source.start(&seen.front(), kind);
            found = source.first(listing);
            for (int steps = 0; found && steps < 50; ++steps) found = source.next(listing);
        }
    }
}

struct Database {
    const char* folder;
    const char* base;
    std::uint8_t format;
};

std::span<const DatabaseFileSpec> filesOf(const Database& db) {
    return vx::filesOf(static_cast<DatabaseFormat>(db.format));
}

void damageEachFile(const Database& db, std::uint32_t seed) {
    fs::path folder = fs::temp_directory_path() / ("vx-damaged-search-" + std::to_string(getpid()) + "-" + db.base);
    fs::create_directories(folder);
    fs::path source = fs::path(VX_FIXTURES_DIR) / db.folder;
    for (const DatabaseFileSpec& file : filesOf(db)) {
        std::string name = std::string(db.base) + file.extension;
        writeAll(folder / name, readAll(source / name));
    }
    // Drive C is the host root.
    std::string base = "C:" + (folder / db.base).string();
    std::replace(base.begin(), base.end(), '/', '\\');

    std::mt19937 dice(seed);
    for (const DatabaseFileSpec& spec : filesOf(db)) {
        const char* extension = spec.extension;
        fs::path file = folder / (std::string(db.base) + extension);
        const Bytes pristine = readAll(file);
        std::vector<Bytes> variants = {Bytes(), Bytes(pristine.begin(), pristine.begin() + pristine.size() / 2)};
        // Four bits flipped anywhere, six times over.
        for (int f = 0; f < 6; ++f) {
            Bytes damaged = pristine;
            for (int k = 0; k < 4; ++k) {
                std::size_t bit = dice() % (damaged.size() * 8);
                damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
            }
            variants.push_back(damaged);
        }
        for (std::size_t v = 0; v < variants.size(); ++v) {
            SCOPED_TRACE(std::string(db.base) + extension + " variant " + std::to_string(v));
            writeAll(file, variants[v]);
            std::string problem;
            std::unique_ptr<RecordSource> database = openDatabase(db.format, base, &problem);
            // An empty or halved information or main record file is refused
            // at open, naming the file; any other is opened, and named, when
            // the first search that reads it starts, and no search is
            // answered from then on. Flipped bits may leave a database that
            // opens, and every search of it must stay inside its buffers.
            const bool openedAtOnce = spec.role == FileRole::Info || spec.role == FileRole::Main;
            if (v < 2 && openedAtOnce) {
                EXPECT_EQ(database, nullptr);
                EXPECT_EQ(problem.rfind(std::string(db.base) + extension + " is ", 0), 0u) << problem;
            }
            if (database) searchEverything(*database);
            if (v < 2 && !openedAtOnce && database) {
                problem = database->problem();
                EXPECT_EQ(problem.rfind(std::string(db.base) + extension + " is ", 0), 0u) << problem;
                ListingRecord query = buildQuery(Form().name("B"));
                database->start(&query, SearchKind::Search);
                ListingRecord listing;
                listing.clear();
                EXPECT_FALSE(database->first(listing));
                EXPECT_EQ(database->endReason(), ScanEnd::Damaged);
            }
        }
        writeAll(file, pristine);
    }
    fs::remove_all(folder);
}

TEST(DamagedSearch, Format1) { damageEachFile({"fmt1", "FMT1", 1}, 11); }
TEST(DamagedSearch, Format2) { damageEachFile({"fmt2", "FMT2", 2}, 22); }
TEST(DamagedSearch, Format3) { damageEachFile({"fmt3", "FMT3", 3}, 33); }

}  // namespace
}  // namespace vx
