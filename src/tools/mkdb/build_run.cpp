#include "tools/mkdb/build_run.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "search/records/file_format.h"
#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/info_file_writer.h"
#include "tools/mkdb/listing_store.h"
#include "tools/mkdb/main_file.h"
#include "tools/mkdb/posting_indexes.h"
#include "tools/mkdb/progress_bar.h"
#include "tools/mkdb/staging_directory.h"
#include "tools/mkdb/tables.h"

namespace vx::mkdb {

namespace {

struct Totals {
    std::uint32_t files = 0;
    std::uint64_t bytes = 0;
    std::size_t sortRuns = 0;  // runs written to disk; 0 when the sort fit the budget
};

struct InputFile {
    std::FILE* file = nullptr;
    std::uint64_t size = 0;  // 0 when unknown (a pipe)
    ~InputFile() {
        if (file != nullptr && file != stdin) {
            std::fclose(file);
        }
    }
};

void openInput(const std::string& name, InputFile& input) {
    input.file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (input.file == nullptr) {
        fail("cannot open " + name + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(::fileno(input.file), &info) == 0 && S_ISREG(info.st_mode)) {
        input.size = static_cast<std::uint64_t>(info.st_size);
    }
}

// Reads every row; reports each rejected one. Returns the number rejected.
std::uint64_t readListings(const BuildOptions& options, ListingStore& store, ProgressBar& progress) {
    InputFile input;
    openInput(options.input, input);
    store.reserveFor(input.size);
    CsvReader reader(input.file);
    // The reader sees a failed read as the end of the input; tell the two apart.
    auto failOnReadError = [&] {
        if (std::ferror(input.file)) {
            fail("cannot read " + options.input + ": " + std::strerror(errno));
        }
    };
    std::vector<std::string> fields;
    if (!reader.next(fields)) {
        failOnReadError();
        fail("line 1: " + (reader.error().empty() ? std::string("the input is empty; the header is missing")
                                                  : reader.error()));
    }
    if (const std::string reason = checkHeader(fields); !reason.empty()) {
        fail("line 1: " + reason);
    }
    std::uint64_t rejected = 0;
    InputListing listing;
    auto reject = [&](std::uint64_t line, const std::string& reason) {
        progress.clear();
        std::fprintf(stderr, "vorlaxen-mkdb: line %llu: %s\n", static_cast<unsigned long long>(line),
                     reason.c_str());
        ++rejected;
    };
    for (std::uint64_t rows = 0;; ++rows) {
        if (!reader.next(fields)) {
            if (reader.error().empty()) {
                break;
            }
            reject(reader.line(), reader.error());
            continue;
        }
        if (fields.size() == 1 && fields[0].empty()) {
            continue;  // a blank line
        }
        const std::string reason = parseListing(fields, store.format(), listing);
        if (!reason.empty()) {
            reject(reader.line(), reason);
        } else if (rejected == 0 || options.skipBad) {
            if (!store.add(listing)) {
                fail("line " + std::to_string(reader.line()) + ": too many listings; a database holds at most " +
                     std::to_string(kMaxListings));
            }
        }
        if ((rows & 0xFFF) == 0) {
            progress.show("reading listings", input.size != 0 ? reader.bytesRead() : rows, input.size);
        }
    }
    failOnReadError();
    return rejected;
}

class DatabaseWriter {
public:
    DatabaseWriter(const BuildOptions& options, StagingDirectory& staging)
        : options_(options), staging_(staging), tableLayout_(options.layout) {
        // The key coding applies to every keyed file: the tables and indexes
        // gain from it as the main file does.
    }

    KeyedFileParameters keyedFile(const DatabaseFileSpec& file, const std::vector<std::string>& entries) {
        KeyedFileWriter writer(path(file), tableLayout_);
        for (const std::string& entry : entries) {
            writer.add(entry);
        }
        return note(file, writer.finish());
    }

    // Files the information file describes under their number.
    KeyedFileParameters note(const DatabaseFileSpec& file, const KeyedFileParameters& p) {
        const auto number = static_cast<std::uint16_t>(file.number);
        for (int i = 0; i < 9; ++i) {
            info_.setNumber(number, static_cast<std::uint16_t>(i), p.item(i));
        }
        ++totals_.files;
        totals_.bytes += p.fileBytes;
        return p;
    }

    std::string path(const DatabaseFileSpec& file) { return staging_.path(file.extension); }

    void plainFile(const std::string& extension, const void* data, std::size_t size) {
        const std::string path = staging_.path(extension);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
            fail("cannot write " + path + ": " + std::strerror(errno));
        }
        ++totals_.files;
        totals_.bytes += size;
    }

    void write(ListingStore& store, ProgressBar& progress) {
        const KeyedFileLayout& layout = options_.layout;
        std::vector<std::uint32_t> recordNumbers;
        progress.show("writing tables", 0, 0);
        if (store.format() == 1) {
            const Table addresses = buildTownTable(store);
            keyedFile(kAddressTable, addresses.entries);
            progress.show("writing main file", 0, 0);
            MainFileTables tables;
            tables.towns = &addresses;
            RecordSorter sorter(options_.memoryBudget, staging_);
            note(kMainFile, writeMainFile(store, tables, path(kMainFile), layout, sorter, recordNumbers));
            totals_.sortRuns = sorter.runCount();
        } else {
            keyedFile(kAreaCodeTable, buildAreaTable(store));
            const Table towns = buildTownTable(store);
            keyedFile(kTownTable, towns.entries);
            const Table streets = buildStreetTable(store.streets);
            keyedFile(kStreetTable, streets.entries);
            const Table types = buildStreetTable(store.types);
            keyedFile(kStreetTypeTable, types.entries);
            const Table pubs = buildCodeTable(store, &PooledListing::pub);
            keyedFile(kPublicationTable, pubs.entries);
            const Table employees = buildCodeTable(store, &PooledListing::employee);
            keyedFile(kEmployeeTable, employees.entries);
            progress.show("writing main file", 0, 0);
            const MainFileTables tables{&towns, &streets, &types, &pubs, &employees};
            RecordSorter sorter(options_.memoryBudget, staging_);
            note(kMainFile, writeMainFile(store, tables, path(kMainFile), layout, sorter, recordNumbers));
            totals_.sortRuns = sorter.runCount();
            progress.show("writing indexes", 0, 0);
            note(kPhoneIndexFile, writePhoneIndex(store, recordNumbers, path(kPhoneIndexFile), tableLayout_));
            note(kAddressIndexFile, writeAddressIndex(store, recordNumbers, path(kAddressIndexFile), tableLayout_));
            note(kSicIndexFile, writeSicIndex(store, recordNumbers, path(kSicIndexFile), tableLayout_));
        }
        const std::vector<unsigned char> info = info_.bytes();
        plainFile(kInfoFile.extension, info.data(), info.size());
        // The catalog file comes last: once it is in place the database is whole.
        const std::string catalog = options_.title + "\r\n" + std::to_string(store.format()) + "\r\n";
        plainFile(".zkt", catalog.data(), catalog.size());
    }

    const Totals& totals() const { return totals_; }

private:
    const BuildOptions& options_;
    StagingDirectory& staging_;
    KeyedFileLayout tableLayout_;
    InfoFileWriter info_;
    Totals totals_;
};

std::string checkTitle(const std::string& title) {
    if (title.empty()) {
        return "the title is empty";
    }
    if (title.size() > 200) {
        return "the title is longer than 200 characters";
    }
    for (char c : title) {
        if (static_cast<unsigned char>(c) < 32) {
            return "the title holds a control character";
        }
    }
    if (title.back() == ' ') {
        return "the title ends in a blank, which the catalog drops";
    }
    return {};
}

}  // namespace

int runBuild(const BuildOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    if (const std::string reason = options.layout.check(); !reason.empty()) {
        fail(reason);
    }
    if (const std::string reason = checkTitle(options.title); !reason.empty()) {
        fail(reason);
    }
    // The work directory is made first, so that an output directory that
    // is missing or cannot be written is reported before the whole input
    // has been read and sorted.
    auto staging = std::make_unique<StagingDirectory>(options.outputBase);
    StagingDirectory* stagingPointer = staging.get();
    setFailureCleanup([stagingPointer] { stagingPointer->discard(); });
    // An exception (out of memory) unwinds past here and destroys the
    // staging directory before main reports it through fail(); the cleanup
    // must not point at the destroyed object by then.
    struct ForgetCleanup {
        ~ForgetCleanup() { setFailureCleanup(nullptr); }
    } forgetCleanup;

    ProgressBar progress;
    ListingStore store(options.format);
    const std::uint64_t rejected = readListings(options, store, progress);
    progress.clear();
    if (rejected != 0 && !options.skipBad) {
        fail(std::to_string(rejected) + (rejected == 1 ? " row was" : " rows were") +
             " rejected; nothing written (--skip-bad builds from the good rows)");
    }
    if (store.count() == 0) {
        fail("no listings to build a database from; nothing written");
    }

    DatabaseWriter writer(options, *staging);
    writer.write(store, progress);
    staging->commit();
    progress.clear();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("vorlaxen-mkdb: %u listings, %u files, %llu bytes, %.2f seconds", store.count(),
                writer.totals().files, static_cast<unsigned long long>(writer.totals().bytes), seconds);
    if (writer.totals().sortRuns != 0) {
        std::printf(", sorted in %zu runs on disk", writer.totals().sortRuns);
    }
    if (rejected != 0) {
        std::printf(", %llu bad rows skipped", static_cast<unsigned long long>(rejected));
    }
    std::printf("\n");
    return 0;
}

}  // namespace vx::mkdb
