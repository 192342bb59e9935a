#include "search/database/database_files.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/byte_stream.h"
#include "base/logical_names.h"
#include "base/memory_stream.h"
#include "search/database/table_holding.h"
#include "search/tables/deferred_string_table.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/memory_string_table.h"

namespace vx {

namespace {

// See open(): plain files turning into a generation twice over while a
// reader opens them would take two rebuilds within a millisecond.
constexpr int kOpenAttempts = 3;

// Why a data file of the given length does not open with the numbers the
// information file gives for it.
const char* misfit(const KeyedRecordFile::Parameters& p, std::uint64_t length) {
    if (length == 0) return "is empty";
    if (p.recordCount < 0 || p.blockCount < 0 || p.blockSize < 0 || p.directoryOffset < 0 ||
        p.directoryEntries < 0 || p.directoryEntrySize < 0) {
        return "is not described by the information file";
    }
    const std::uint64_t dataEnd = std::uint64_t(std::uint32_t(p.blockCount)) * std::uint32_t(p.blockSize);
    const std::uint64_t directoryEnd =
        std::uint64_t(std::uint32_t(p.directoryOffset)) +
        std::uint64_t(std::uint32_t(p.directoryEntries)) * std::uint32_t(p.directoryEntrySize);
    if (std::max(dataEnd, directoryEnd) > length) return "is truncated";
    return "does not match the information file";
}

}  // namespace

DatabaseFiles::DatabaseFiles(std::string basePath, DatabaseFormat format, TableHolding holding)
    : basePath_(std::move(basePath)), format_(format), holding_(holding) {}

DatabaseFiles::~DatabaseFiles() = default;

std::unique_ptr<DatabaseFiles> DatabaseFiles::open(std::string_view basePath, DatabaseFormat format,
                                                   TableHolding holding) {
    std::unique_ptr<DatabaseFiles> files;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        files.reset(new DatabaseFiles(std::string(basePath), format, holding));
        files->generation_ = OpenedGeneration::open(basePath);
        files->infoName_ = makeLogicalName(files->generation_.readBase() + kInfoFile.extension);
        // First, since it says why the other files would not fit.
        if (files->generation_.hasGeneration()) files->checkCatalogFormat();
        files->openInfo();
        files->main_ = files->openKeyed(kMainFile);
        // Plain files that a rebuild turned into a generation while these
        // two were opened may be of two builds: opened again, from the new
        // generation.
        if (files->generation_.stillServes()) break;
    }
    if (format == DatabaseFormat::Residential) {
        files->makeResidentialTables();
    } else {
        files->makeTownTables();
    }
    files->codec_ = ListingCodec(format, files->listingTables());
    return files;
}

std::optional<std::string> DatabaseFiles::logicalName(std::string_view extension) const {
    if (!infoName_) return std::nullopt;
    std::string name = infoName_->substr(0, infoName_->size() - std::strlen(kInfoFile.extension));
    name += extension;
    return name;
}

void DatabaseFiles::checkCatalogFormat() {
    std::optional<std::string> name = logicalName(kCatalogExtension);
    std::unique_ptr<ByteStream> stream = name ? openStream(*name, 0, OpenMode::Read) : nullptr;
    if (!stream || !stream->reachedFile()) return;
    // Line 1 is the title (at most a few hundred bytes), line 2 the format.
    char bytes[1024];
    const std::string_view text(bytes, stream->readAt(bytes, 0, sizeof bytes));
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return;
    const std::size_t digit = lineEnd + 1;
    if (digit >= text.size() || text[digit] < '1' || text[digit] > '9') return;
    if (text[digit] - '0' != static_cast<int>(format_)) {
        noteProblem(kCatalogExtension, "gives another format: the database was rebuilt; open the database again");
    }
}

void DatabaseFiles::openInfo() {
    info_ = std::make_unique<InfoFile>(infoName_);
    if (info_->count() > 0) return;
    // Only a file that did not read says why, so only then is it looked at.
    std::unique_ptr<ByteStream> stream = infoName_ ? openStream(*infoName_, 0, OpenMode::Read) : nullptr;
    if (!stream || !stream->reachedFile()) {
        noteProblem(kInfoFile.extension, "is missing");
    } else if (stream->length() == 0) {
        noteProblem(kInfoFile.extension, "is empty");
    } else {
        noteProblem(kInfoFile.extension, "is not an information file");
    }
}

std::unique_ptr<ByteStream> DatabaseFiles::openFile(const DatabaseFileSpec& spec) {
    std::optional<std::string> name = logicalName(spec.extension);
    // Data files are read in whole records at computed places: no stream
    // buffer.
    std::unique_ptr<ByteStream> stream = name ? openStream(*name, 0, OpenMode::Read) : nullptr;
    if (!stream || !stream->reachedFile()) {
        noteProblem(spec.extension, "is missing");
        return nullptr;
    }
    // A file opened late must be of the build that the first ones were.
    if (!generation_.stillServes()) {
        noteProblem(spec.extension, "is of a newer build of the database; open the database again");
        return nullptr;
    }
    return stream;
}

KeyedRecordFile::Parameters DatabaseFiles::parametersOf(const DatabaseFileSpec& spec) const {
    return KeyedRecordFile::Parameters::fromInfo(*info_, static_cast<std::uint16_t>(spec.number));
}

std::unique_ptr<KeyedRecordFile> DatabaseFiles::keyedFile(const DatabaseFileSpec& spec,
                                                          std::unique_ptr<ByteStream> stream, bool inMemoryCopy) {
    auto file = std::make_unique<KeyedRecordFile>();
    if (!stream) return file;
    if (inMemoryCopy) {
        stream.reset();
        stream = std::make_unique<MemoryStream>(*logicalName(spec.extension));
    }
    const std::uint32_t length = stream->length();
    const KeyedRecordFile::Parameters parameters = parametersOf(spec);
    if (!file->open(std::move(stream), parameters)) noteProblem(spec.extension, misfit(parameters, length));
    return file;
}

std::unique_ptr<StringTable> DatabaseFiles::openMemoryTable(const DatabaseFileSpec& spec) {
    return MemoryStringTable::fromRecords(*openKeyed(spec));
}

std::unique_ptr<StringTable> DatabaseFiles::openDiskTable(const DatabaseFileSpec& spec) {
    return std::make_unique<DiskStringTable>(openKeyed(spec));
}

std::unique_ptr<StringTable> DatabaseFiles::openLargeTable(const DatabaseFileSpec& spec) {
    std::unique_ptr<ByteStream> stream = openFile(spec);
    TableHolding holding = holding_;
    if (holding == TableHolding::ByFreeMemory) {
        // The memory left at this moment and the table's size decide.
        const std::uint32_t fileLength = stream ? stream->length() : 0;
        const std::int32_t entries = parametersOf(spec).recordCount;
        holding = chooseTableHolding(memoryStatistics().available, fileLength, entries);
        if (holding == TableHolding::Whole) {
            // Read from disk for the first few look-ups, then loaded whole if
            // it still fits the memory left by then.
            return std::make_unique<DeferredStringTable>(
                std::make_unique<DiskStringTable>(keyedFile(spec, std::move(stream))),
                [this, spec, fileLength, entries] {
                    bool fits = chooseTableHolding(memoryStatistics().available, fileLength, entries) ==
                                TableHolding::Whole;
                    return fits ? openMemoryTable(spec) : nullptr;
                });
        }
    }
    if (holding == TableHolding::Whole) return MemoryStringTable::fromRecords(*keyedFile(spec, std::move(stream)));
    return std::make_unique<DiskStringTable>(
        keyedFile(spec, std::move(stream), holding == TableHolding::MemoryFile));
}

std::unique_ptr<LazyStringTable> DatabaseFiles::onFirstUse(
    const DatabaseFileSpec& spec, std::unique_ptr<StringTable> (DatabaseFiles::*opener)(const DatabaseFileSpec&)) {
    // A count that is not positive opens as an empty table, whatever a
    // damaged information file says.
    const std::int32_t entries = parametersOf(spec).recordCount;
    return std::make_unique<LazyStringTable>(entries > 0 ? entries - 1 : -1,
                                             [this, spec, opener] { return (this->*opener)(spec); });
}

void DatabaseFiles::makeResidentialTables() {
    addresses_ = onFirstUse(kAddressTable, &DatabaseFiles::openDiskTable);
}

void DatabaseFiles::makeTownTables() {
    areaCodes_ = onFirstUse(kAreaCodeTable, &DatabaseFiles::openMemoryTable);
    streetTypes_ = onFirstUse(kStreetTypeTable, &DatabaseFiles::openMemoryTable);
    publications_ = onFirstUse(kPublicationTable, &DatabaseFiles::openMemoryTable);
    employees_ = onFirstUse(kEmployeeTable, &DatabaseFiles::openMemoryTable);
    // The town and street tables can be large: how they are held depends on
    // the memory left when they are opened and on their size, unless the
    // caller fixes it.
    towns_ = onFirstUse(kTownTable, &DatabaseFiles::openLargeTable);
    streets_ = onFirstUse(kStreetTable, &DatabaseFiles::openLargeTable);
}

PhoneIndex* DatabaseFiles::phoneIndex() {
    if (!phoneIndex_ && hasIndexes()) phoneIndex_ = std::make_unique<PhoneIndex>(openKeyed(kPhoneIndexFile));
    return phoneIndex_.get();
}

AddressIndex* DatabaseFiles::addressIndex() {
    if (!addressIndex_ && hasIndexes()) addressIndex_ = std::make_unique<AddressIndex>(openKeyed(kAddressIndexFile));
    return addressIndex_.get();
}

SicIndex* DatabaseFiles::sicIndex() {
    if (!sicIndex_ && hasIndexes()) sicIndex_ = std::make_unique<SicIndex>(openKeyed(kSicIndexFile));
    return sicIndex_.get();
}

bool DatabaseFiles::openListingTables() {
    for (LazyStringTable* table : {addresses_.get(), towns_.get(), streets_.get(), streetTypes_.get(),
                                   publications_.get(), employees_.get()}) {
        if (table) table->open();
    }
    return problem_.empty();
}

bool DatabaseFiles::openEveryFile() {
    openListingTables();
    if (areaCodes_) areaCodes_->open();
    phoneIndex();
    addressIndex();
    sicIndex();
    return problem_.empty();
}

void DatabaseFiles::noteProblem(std::string_view extension, std::string_view what) {
    if (!problem_.empty()) return;
    std::size_t nameStart = basePath_.find_last_of("\\:");
    problem_ = nameStart == std::string::npos ? basePath_ : basePath_.substr(nameStart + 1);
    problem_ += extension;
    problem_ += ' ';
    problem_ += what;
}

ListingTables DatabaseFiles::listingTables() const {
    ListingTables tables;
    tables.addresses = addresses_.get();
    tables.towns = towns_.get();
    tables.streets = streets_.get();
    tables.streetTypes = streetTypes_.get();
    tables.publications = publications_.get();
    tables.employees = employees_.get();
    return tables;
}

bool DatabaseFiles::decode(std::int32_t n, ListingRecord& out) {
    out.valid = 0;
    if (main_->read(n) < 0 || !codec_.decode(main_->record(), out)) return false;
    out.setRecordNumber(n);
    out.valid = 1;
    return true;
}

std::int32_t DatabaseFiles::dateStamp() const {
    std::optional<std::string> name = logicalName(kMainFile.extension);
    if (!name) return vx::dateStamp();
    return vx::dateStamp(&*name);
}

}  // namespace vx
