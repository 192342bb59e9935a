#include "search/records/database_files.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "base/byte_stream.h"
#include "base/logical_names.h"
#include "base/memory_stream.h"
#include "search/formats/table_holding.h"
#include "search/tables/deferred_string_table.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/memory_string_table.h"

namespace vx {

namespace {

// A file that is not there reads as an empty stream; the open check must
// tell the two apart.
bool fileIsThere(const std::optional<std::string>& logicalName) {
    if (!logicalName) return false;
    std::optional<std::string> host = hostPathOf(*logicalName);
    return host && ::access(host->c_str(), R_OK) == 0;
}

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

DatabaseFiles::DatabaseFiles(std::string basePath, DatabaseFormat format)
    : basePath_(std::move(basePath)), format_(format) {}

DatabaseFiles::~DatabaseFiles() = default;

std::unique_ptr<DatabaseFiles> DatabaseFiles::open(std::string_view basePath, DatabaseFormat format,
                                                   TableHolding holding) {
    std::unique_ptr<DatabaseFiles> files(new DatabaseFiles(std::string(basePath), format));
    files->openInfo();
    files->main_ = files->openKeyed(kMainFile);
    if (format == DatabaseFormat::Residential) {
        files->openResidentialTables();
    } else {
        files->openTownTables(holding);
    }
    files->codec_ = ListingCodec(format, files->listingTables());
    return files;
}

std::optional<std::string> DatabaseFiles::logicalName(std::string_view extension) const {
    std::string path = basePath_;
    path += extension;
    return makeLogicalName(path);
}

void DatabaseFiles::openInfo() {
    std::optional<std::string> name = logicalName(kInfoFile.extension);
    const bool present = fileIsThere(name);
    std::unique_ptr<ByteStream> stream = present ? openStream(*name, 0, OpenMode::Read) : nullptr;
    const bool empty = stream && stream->length() == 0;
    stream.reset();
    info_ = std::make_unique<InfoFile>(name);
    if (!present) {
        noteProblem(kInfoFile.extension, "is missing");
    } else if (empty) {
        noteProblem(kInfoFile.extension, "is empty");
    } else if (info_->count() == 0) {
        noteProblem(kInfoFile.extension, "is not an information file");
    }
}

// Data files are read in whole records at computed places: no stream buffer.
std::unique_ptr<KeyedRecordFile> DatabaseFiles::openKeyed(const DatabaseFileSpec& spec, bool inMemoryCopy) {
    auto file = std::make_unique<KeyedRecordFile>();
    std::optional<std::string> name = logicalName(spec.extension);
    std::unique_ptr<ByteStream> stream = fileIsThere(name) ? openStream(*name, 0, OpenMode::Read) : nullptr;
    if (!stream) {
        noteProblem(spec.extension, "is missing");
        return file;
    }
    if (inMemoryCopy) stream = std::make_unique<MemoryStream>(*name);
    const std::uint32_t length = stream->length();
    const auto parameters = KeyedRecordFile::Parameters::fromInfo(*info_, static_cast<std::uint16_t>(spec.number));
    if (!file->open(std::move(stream), parameters)) noteProblem(spec.extension, misfit(parameters, length));
    return file;
}

std::unique_ptr<StringTable> DatabaseFiles::openMemoryTable(const DatabaseFileSpec& spec) {
    return MemoryStringTable::fromRecords(*openKeyed(spec));
}

std::unique_ptr<StringTable> DatabaseFiles::openDiskTable(const DatabaseFileSpec& spec, bool inMemoryCopy) {
    return std::make_unique<DiskStringTable>(openKeyed(spec, inMemoryCopy));
}

std::unique_ptr<StringTable> DatabaseFiles::openLargeTable(const DatabaseFileSpec& spec, TableHolding holding) {
    if (holding == TableHolding::ByFreeMemory) {
        std::optional<std::string> name = logicalName(spec.extension);
        std::unique_ptr<ByteStream> stream = name ? openStream(*name, 0, OpenMode::Read) : nullptr;
        std::uint32_t fileLength = stream ? stream->length() : 0;
        stream.reset();
        std::int32_t entries =
            KeyedRecordFile::Parameters::fromInfo(*info_, static_cast<std::uint16_t>(spec.number)).recordCount;
        holding = chooseTableHolding(memoryStatistics().available, fileLength, entries);
        if (holding == TableHolding::Whole) {
            // Read from disk for the first few look-ups, then loaded whole if
            // it still fits the memory left by then.
            return std::make_unique<DeferredStringTable>(
                openDiskTable(spec, false), [this, spec, fileLength, entries] {
                    bool fits = chooseTableHolding(memoryStatistics().available, fileLength, entries) ==
                                TableHolding::Whole;
                    return fits ? openMemoryTable(spec) : nullptr;
                });
        }
    }
    if (holding == TableHolding::Whole) return openMemoryTable(spec);
    return openDiskTable(spec, holding == TableHolding::MemoryFile);
}

void DatabaseFiles::openResidentialTables() {
    addresses_ = openDiskTable(kAddressTable, false);
}

void DatabaseFiles::openTownTables(TableHolding holding) {
    areaCodes_ = openMemoryTable(kAreaCodeTable);
    streetTypes_ = openMemoryTable(kStreetTypeTable);
    publications_ = openMemoryTable(kPublicationTable);
    employees_ = openMemoryTable(kEmployeeTable);
    // The town and street tables can be large: how they are held depends on
    // the memory left at this moment and on their size, unless the caller
    // fixes it.
    towns_ = openLargeTable(kTownTable, holding);
    streets_ = openLargeTable(kStreetTable, holding);
    phoneIndex_ = std::make_unique<PhoneIndex>(openKeyed(kPhoneIndexFile));
    addressIndex_ = std::make_unique<AddressIndex>(openKeyed(kAddressIndexFile));
    sicIndex_ = std::make_unique<SicIndex>(openKeyed(kSicIndexFile));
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
