#include "tools/mkdb/build_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <malloc.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

#include "base/info_file.h"
#include "base/screen_text.h"
#include "search/database/file_format.h"
#include "search/sounds/sound_index_format.h"
#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/line_batches.h"
#include "tools/mkdb/listing_store.h"
#include "tools/mkdb/main_file.h"
#include "tools/mkdb/posting_indexes.h"
#include "tools/mkdb/progress_bar.h"
#include "tools/mkdb/record_hand_off.h"
#include "tools/mkdb/record_sorter.h"
#include "tools/mkdb/resident_memory.h"
#include "tools/mkdb/sound_index_writer.h"
#include "tools/mkdb/staging_directory.h"
#include "tools/mkdb/tables.h"

namespace vx::mkdb {

namespace {

struct Totals {
    std::uint32_t files = 0;
    std::uint64_t bytes = 0;
    std::size_t sortRuns = 0;   // the main file's runs written to disk; 0 when its sort fit the budget
    std::size_t indexRuns = 0;  // the same for the indexes' postings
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

// Batches of this many bytes keep a parsing thread busy for a fraction of
// a millisecond; each parsed one takes about six times its bytes.
constexpr std::size_t kBatchBytes = 256 << 10;
constexpr std::uint64_t kParsedBatchBytes = 7 * kBatchBytes;

// How many batches are read ahead and parsed at once: one per thread, and
// as many again queued, within a quarter of the memory budget.
std::size_t batchesInFlight(std::uint64_t memoryBudget) {
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::uint64_t affordable = memoryBudget / 4 / kParsedBatchBytes;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(affordable, 1, 2 * threads));
}

// The part of reading that runs on the parsing threads: a batch's rows
// parsed and checked, and the texts of its listings pooled.
ParsedBatch parseAndPool(const std::string& lines, const InputLayout& layout, bool atInputStart, ListingStore& store) {
    ParsedBatch batch = parseBatch(lines, layout, atInputStart);
    std::vector<const InputListing*> listings;
    for (const ParsedRow& row : batch.rows) {
        if (row.kind == ParsedRow::Kind::Listing) {
            listings.push_back(&row.listing);
        }
    }
    std::vector<PooledListing> pooled;
    store.poolTexts(listings, pooled);
    std::size_t next = 0;
    for (ParsedRow& row : batch.rows) {
        if (row.kind == ParsedRow::Kind::Listing) {
            row.pooled = pooled[next++];
        }
    }
    return batch;
}

// What reading the input came to, for the summary.
struct ReadCounts {
    std::uint64_t rows = 0;
    std::uint64_t stored = 0;
    std::uint64_t changed = 0;  // of those stored
    std::uint64_t rejected = 0;
};

// The --report file: one line for each row the build changed or rejected.
class ChangeReport {
public:
    explicit ChangeReport(const std::string& path) : path_(path) {
        if (path.empty()) {
            return;
        }
        file_ = std::fopen(path.c_str(), "w");
        if (file_ == nullptr) {
            fail("cannot write the report " + path + ": " + std::strerror(errno));
        }
    }
    ~ChangeReport() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    ChangeReport(const ChangeReport&) = delete;
    ChangeReport& operator=(const ChangeReport&) = delete;

    void add(std::uint64_t line, const std::string& what) {
        if (file_ != nullptr) {
            std::fprintf(file_, "line %llu: %s\n", static_cast<unsigned long long>(line), what.c_str());
        }
    }

    // Closes the file, failing the build when it could not be written
    // whole.
    void finish() {
        if (file_ != nullptr && (std::ferror(file_) != 0 || std::fclose(file_) != 0)) {
            file_ = nullptr;
            fail("cannot write the report " + path_ + ": " + std::strerror(errno));
        }
        file_ = nullptr;
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

// The header, read before any batch is parsed: every batch needs the
// delimiter and the columns it gives.
InputLayout readLayout(const BuildOptions& options, DatabaseFormat format, const std::string& firstBatch) {
    InputOptions inputOptions = options.inputOptions;
    inputOptions.noteChanges = !options.reportPath.empty();
    InputLayout layout;
    if (const std::string reason = readInputLayout(firstBatch, format, inputOptions, layout); !reason.empty()) {
        fail("line 1: " + reason);
    }
    if (!options.quiet) {
        std::string ignored;
        for (const std::string& name : layout.columns.ignoredColumns()) {
            ignored += (ignored.empty() ? "" : ", ") + name;
        }
        std::fprintf(stderr, "vorlaxen-mkdb: columns %s%s%s\n", layout.columns.describeMapping().c_str(),
                     ignored.empty() ? "" : "; ignored: ", ignored.c_str());
    }
    return layout;
}

[[noreturn]] void failNotUtf8(std::uint64_t line, const std::string& reason, const InputLayout& layout) {
    std::string message = "line " + std::to_string(line) + ": the input is not UTF-8 (" + reason + ")";
    if (!layout.encodingGiven) {
        message += "; if the file is in Windows or Latin-1 characters, give --encoding cp1252 (or --encoding latin1)";
    }
    fail(message + "; nothing written");
}

// Reads every row; reports each rejected one.
ReadCounts readListings(const BuildOptions& options, ListingStore& store, ProgressBar& progress) {
    InputFile input;
    openInput(options.input, input);
    ChangeReport report(options.reportPath);
    LineBatchReader batches(input.file, options.input, kBatchBytes);
    std::string firstBatch;
    batches.next(firstBatch);
    const InputLayout layout = readLayout(options, store.format(), firstBatch);
    const std::size_t inFlight = batchesInFlight(options.memoryBudget);
    std::deque<std::future<ParsedBatch>> parsing;
    bool atInputStart = true;
    auto parse = [&](std::string lines) {
        parsing.push_back(std::async(std::launch::async,
                                     [lines = std::move(lines), first = atInputStart, &store, &layout] {
            return parseAndPool(lines, layout, first, store);
        }));
        atInputStart = false;
    };
    auto readAhead = [&] {
        std::string lines;
        while (parsing.size() < inFlight && batches.next(lines)) {
            parse(std::move(lines));
            lines = std::string();
        }
    };
    parse(std::move(firstBatch));

    ReadCounts counts;
    std::uint64_t firstLine = 1;  // of the batch at hand
    auto reject = [&](std::uint64_t line, const std::string& reason) {
        progress.clear();
        std::fprintf(stderr, "vorlaxen-mkdb: line %llu: %s\n", static_cast<unsigned long long>(line), reason.c_str());
        report.add(line, "rejected: " + reason);
        ++counts.rejected;
    };
    for (readAhead(); !parsing.empty(); readAhead()) {
        const ParsedBatch batch = parsing.front().get();
        parsing.pop_front();
        for (const ParsedRow& row : batch.rows) {
            const std::uint64_t line = firstLine + row.line - 1;
            ++counts.rows;
            switch (row.kind) {
            case ParsedRow::Kind::NotUtf8:
                progress.clear();
                report.finish();
                failNotUtf8(line, row.reason, layout);
            case ParsedRow::Kind::Rejected: reject(line, row.reason); break;
            case ParsedRow::Kind::Listing:
                if (row.changed) {
                    report.add(line, row.changes);
                }
                if (counts.rejected != 0 && !options.skipBad) {
                    break;
                }
                if (!store.add(row.pooled, row.listing)) {
                    fail("line " + std::to_string(line) + ": too many listings; a database holds at most " +
                         std::to_string(kMaxListings));
                }
                ++counts.stored;
                counts.changed += row.changed;
                break;
            }
        }
        firstLine += batch.lineEnds;
        progress.show("reading listings", input.size != 0 ? batches.bytesRead() : counts.rows, input.size);
    }
    report.finish();
    store.finishAdding();
    // The parsing threads freed their batches into arenas of their own,
    // which would otherwise keep that memory from the sorts that follow.
    ::malloc_trim(0);
    return counts;
}

class DatabaseWriter {
public:
    DatabaseWriter(const BuildOptions& options, StagingDirectory& staging)
        : options_(options), staging_(staging), tableLayout_(options.layout), sounds_(staging.scratchPath()) {
        // The key coding applies to every keyed file: the tables and indexes
        // gain from it as the main file does.
    }

    WrittenKeyedFile keyedFile(const DatabaseFileSpec& file, const std::vector<std::string>& entries) {
        KeyedFileWriter writer(path(file), tableLayout_);
        for (const std::string& entry : entries) {
            writer.add(entry);
        }
        return note(file, writer.finish());
    }

    // Files the information file describes under their number.
    WrittenKeyedFile note(const DatabaseFileSpec& file, const WrittenKeyedFile& written) {
        written.parameters.toInfo(info_, static_cast<std::uint16_t>(file.number));
        ++totals_.files;
        totals_.bytes += written.fileBytes;
        return written;
    }

    std::string path(const DatabaseFileSpec& file) { return staging_.path(file.extension); }

    std::string plainFile(const std::string& extension, const void* data, std::size_t size) {
        const std::string path = staging_.path(extension);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
            fail("cannot write " + path + ": " + std::strerror(errno));
        }
        ++totals_.files;
        totals_.bytes += size;
        return path;
    }

    void write(ListingStore& store, ProgressBar& progress) {
        progress.show("writing tables", 0, 0);
        const Tables tables = writeTables(store);
        progress.show("writing main file", 0, 0);
        const SortBudget budget = sortBudget(store);
        if (store.format() == DatabaseFormat::Residential) {
            RecordSorter sorter(budget, staging_);
            sortListings(store, tables.view(DatabaseFormat::Residential), sorter, false);
            mainPath_ = path(kMainFile);
            note(kMainFile, writeMainFile(sorter, mainPath_, options_.layout, nullptr, soundSink()));
            totals_.sortRuns = sorter.runCount();
        } else {
            writeMainFileAndIndexes(store, tables.view(store.format()), budget, progress);
        }
        const BudgetVector<unsigned char> info = info_.serialize();
        const std::string infoPath = plainFile(kInfoFile.extension, info.data(), info.size());
        if (options_.soundIndex) {
            progress.show("writing sound index", 0, 0);
            writeSoundIndex(infoPath, store.count());
        }
        // The catalog file comes last: once it is in place the database is whole.
        const std::string formatNumber = std::to_string(static_cast<int>(store.format()));
        const std::string catalog = options_.title + "\r\n" + formatNumber + "\r\n";
        plainFile(kCatalogExtension, catalog.data(), catalog.size());
    }

    const Totals& totals() const { return totals_; }

private:
    // The tables that the main file's records refer to.
    struct Tables {
        Table towns;  // format 1: the address table
        Table streets;
        Table types;
        Table pubs;
        Table employees;
        MainFileTables view(DatabaseFormat format) const {
            return format == DatabaseFormat::Residential ? MainFileTables{&towns}
                                                         : MainFileTables{&towns, &streets, &types, &pubs, &employees};
        }
    };

    Tables writeTables(const ListingStore& store) {
        Tables tables;
        if (store.format() == DatabaseFormat::Residential) {
            tables.towns = buildTownTable(store);
            keyedFile(kAddressTable, tables.towns.entries);
            return tables;
        }
        keyedFile(kAreaCodeTable, buildAreaTable(store));
        tables.towns = buildTownTable(store);
        keyedFile(kTownTable, tables.towns.entries);
        tables.streets = buildStreetTable(store.streets);
        keyedFile(kStreetTable, tables.streets.entries);
        tables.types = buildStreetTable(store.types);
        keyedFile(kStreetTypeTable, tables.types.entries);
        tables.pubs = buildCodeTable(store.pubCodes);
        keyedFile(kPublicationTable, tables.pubs.entries);
        tables.employees = buildCodeTable(store.employeeCodes);
        keyedFile(kEmployeeTable, tables.employees.entries);
        return tables;
    }

    // Formats 2 and 3: the indexes gather their postings while the main
    // file is written, then sort and write them.
    void writeMainFileAndIndexes(ListingStore& store, const MainFileTables& tables, SortBudget budget,
                                 ProgressBar& progress) {
        RecordSorter sorter(budget, staging_, sizeof(IndexFields));
        sortListings(store, tables, sorter, true);
        // A sort still in memory while its records are written would leave
        // the indexes' sorts little.
        if (sorter.heldWhileDelivering() > budget.bytes / 2) {
            sorter.spillBuffered();
        }
        // The indexes' sorts fill while the main file's records are
        // delivered: they get what the delivery leaves, and at least half
        // (a tiny budget's merge reads more than the budget).
        const std::uint64_t delivering = std::min(sorter.heldWhileDelivering(), budget.bytes / 2);
        PostingIndexes indexes(store, {budget.bytes - delivering, budget.memoryOption}, staging_);
        mainPath_ = path(kMainFile);
        auto addPostings = [&](std::uint32_t record, const IndexFields& listing) { indexes.add(record, listing); };
        RecordHandOff handOff(addPostings, soundSink());
        note(kMainFile, writeMainFile(sorter, mainPath_, options_.layout, handOff.sink(), handOff.bytesSink()));
        handOff.finish();
        totals_.sortRuns = sorter.runCount();

        progress.show("writing indexes", 0, 0);
        const std::string phonePath = path(kPhoneIndexFile);
        const std::string addressPath = path(kAddressIndexFile);
        const std::string sicPath = path(kSicIndexFile);
        const PostingIndexes::Written written = indexes.write(phonePath, addressPath, sicPath, tableLayout_);
        note(kPhoneIndexFile, written.phone);
        note(kAddressIndexFile, written.address);
        note(kSicIndexFile, written.sic);
        totals_.indexRuns = indexes.runCount();
        // The writing threads freed their merge buffers into arenas of their
        // own, which would otherwise keep that memory from the sound index.
        ::malloc_trim(0);
    }

    RecordBytesSink soundSink() {
        if (!options_.soundIndex) return {};
        return [this](std::uint32_t record, std::string_view bytes) { sounds_.add(record, bytes); };
    }

    // The sound index goes last of the data files: its identity is taken
    // from the finished information and main files.
    void writeSoundIndex(const std::string& infoPath, std::uint32_t listings) {
        const std::optional<std::uint64_t> identity = buildIdentity(infoPath, mainPath_);
        if (!identity) fail("cannot read back " + mainPath_ + " for the sound index");
        const std::string soundPath = staging_.path(kSoundIndexExtension);
        ++totals_.files;
        totals_.bytes += sounds_.write(soundPath, *identity, listings);
    }

    // What the sorts may take: the budget less what the process holds by
    // now (its code and libraries, the pools and tables, the read buffers)
    // and an allowance for the buffers of the files being written. When
    // that leaves less than a quarter of the budget (a budget of a few
    // megabytes, or less), the sorts still get a quarter, so that they
    // sort (in many runs) rather than fail; the process then holds a
    // little more than the budget.
    SortBudget sortBudget(const ListingStore& store) const {
        constexpr std::uint64_t kFileBuffers = 4 << 20;
        const std::uint64_t resident = residentBytes();
        const std::uint64_t held = std::max(resident, store.poolBytes());
        const std::uint64_t whole = options_.memoryBudget;
        const std::uint64_t kept = std::min(held + kFileBuffers, whole - whole / 4);
        return {whole - kept, whole};
    }

    const BuildOptions& options_;
    StagingDirectory& staging_;
    KeyedFileLayout tableLayout_;
    InfoFile info_;
    Totals totals_;
    std::string mainPath_;
    SoundIndexWriter sounds_;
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

// The closing line of a build, on standard error beside the progress bar
// and the rejected rows, so that standard output stays free for a pipe.
void writeSummary(std::uint32_t listings, const Totals& totals, std::uint64_t rejected, double seconds) {
    std::fprintf(stderr, "vorlaxen-mkdb: %u listings, %u files, %llu bytes, %.2f seconds", listings, totals.files,
                 static_cast<unsigned long long>(totals.bytes), seconds);
    if (totals.sortRuns != 0) std::fprintf(stderr, ", sorted in %zu runs on disk", totals.sortRuns);
    if (totals.indexRuns != 0) std::fprintf(stderr, ", indexes sorted in %zu runs on disk", totals.indexRuns);
    if (rejected != 0) std::fprintf(stderr, ", %llu bad rows skipped", static_cast<unsigned long long>(rejected));
    std::fputs("\n", stderr);
}

}  // namespace

int runBuild(const BuildOptions& given) {
    const auto started = std::chrono::steady_clock::now();
    returnFreedMemoryPromptly(given.memoryBudget);
    if (const std::string reason = given.layout.check(); !reason.empty()) {
        fail(reason);
    }
    BuildOptions options = given;
    std::string titleError;
    options.title = toScreenText(given.title, titleError);
    if (!titleError.empty()) {
        fail(titleError);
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

    ProgressBar progress(!options.quiet);
    ListingStore store(options.format, staging->scratchPath());
    const ReadCounts counts = readListings(options, store, progress);
    const std::uint64_t rejected = counts.rejected;
    progress.clear();
    if (rejected != 0 && !options.skipBad) {
        fail(std::to_string(rejected) + (rejected == 1 ? " row was" : " rows were") +
             " rejected; nothing written (--skip-bad builds from the good rows)");
    }
    if (!options.quiet) {
        std::fprintf(stderr,
                     "vorlaxen-mkdb: %llu rows read, %llu stored (%llu changed: folded, split or "
                     "normalised), %llu rejected\n",
                     static_cast<unsigned long long>(counts.rows), static_cast<unsigned long long>(counts.stored),
                     static_cast<unsigned long long>(counts.changed), static_cast<unsigned long long>(counts.rejected));
    }
    if (store.count() == 0) {
        fail("no listings to build a database from; nothing written");
    }

    DatabaseWriter writer(options, *staging);
    writer.write(store, progress);
    staging->commit();
    progress.clear();

    if (!options.quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        writeSummary(store.count(), writer.totals(), rejected, seconds);
    }
    return 0;
}

}  // namespace vx::mkdb
