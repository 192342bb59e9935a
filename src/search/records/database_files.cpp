#include "search/records/database_files.h"

#include <utility>

#include "base/byte_stream.h"
#include "base/logical_names.h"
#include "base/memory_stream.h"
#include "search/formats/table_holding.h"
#include "search/tables/deferred_string_table.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/memory_string_table.h"

namespace vx {

DatabaseFiles::DatabaseFiles(std::string basePath, DatabaseFormat format)
    : basePath_(std::move(basePath)), format_(format) {}

DatabaseFiles::~DatabaseFiles() = default;

std::unique_ptr<DatabaseFiles> DatabaseFiles::open(std::string_view basePath, DatabaseFormat format,
                                                   TableHolding holding) {
    std::unique_ptr<DatabaseFiles> files(new DatabaseFiles(std::string(basePath), format));
    files->info_ = std::make_unique<InfoFile>(files->logicalName(".BIF"));
    files->main_ = files->openKeyed(".MF", DatabaseFile::Main);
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

// Data files are read in whole records at computed places: no stream buffer.
std::unique_ptr<KeyedRecordFile> DatabaseFiles::openKeyed(std::string_view extension, DatabaseFile number) const {
    auto file = std::make_unique<KeyedRecordFile>();
    std::optional<std::string> name = logicalName(extension);
    if (name) file->open(openStream(*name, 0, OpenMode::Read), *info_, static_cast<std::uint16_t>(number));
    return file;
}

std::unique_ptr<StringTable> DatabaseFiles::openMemoryTable(std::string_view extension, DatabaseFile number) const {
    return MemoryStringTable::fromRecords(*openKeyed(extension, number));
}

std::unique_ptr<StringTable> DatabaseFiles::openDiskTable(std::string_view extension, DatabaseFile number,
                                                          bool inMemoryCopy) const {
    if (!inMemoryCopy) return std::make_unique<DiskStringTable>(openKeyed(extension, number));
    auto file = std::make_unique<KeyedRecordFile>();
    std::optional<std::string> name = logicalName(extension);
    if (name) {
        file->open(std::make_unique<MemoryStream>(*name), *info_, static_cast<std::uint16_t>(number));
    }
    return std::make_unique<DiskStringTable>(std::move(file));
}

std::unique_ptr<StringTable> DatabaseFiles::openLargeTable(std::string_view extension, DatabaseFile number,
                                                           TableHolding holding) const {
    if (holding == TableHolding::ByFreeMemory) {
        std::optional<std::string> name = logicalName(extension);
        std::unique_ptr<ByteStream> stream = name ? openStream(*name, 0, OpenMode::Read) : nullptr;
        std::uint32_t fileLength = stream ? stream->length() : 0;
        stream.reset();
        std::int32_t entries =
            KeyedRecordFile::Parameters::fromInfo(*info_, static_cast<std::uint16_t>(number)).recordCount;
        holding = chooseTableHolding(memoryStatistics().available, fileLength, entries);
        if (holding == TableHolding::Whole) {
            // Read from disk for the first few look-ups, then loaded whole if
            // it still fits the memory left by then.
            std::string kept(extension);
            return std::make_unique<DeferredStringTable>(
                openDiskTable(extension, number, false), [this, kept, number, fileLength, entries] {
                    bool fits = chooseTableHolding(memoryStatistics().available, fileLength, entries) ==
                                TableHolding::Whole;
                    return fits ? openMemoryTable(kept, number) : nullptr;
                });
        }
    }
    if (holding == TableHolding::Whole) return openMemoryTable(extension, number);
    return openDiskTable(extension, number, holding == TableHolding::MemoryFile);
}

void DatabaseFiles::openResidentialTables() {
    addresses_ = openDiskTable(".ALL", DatabaseFile::Addresses, false);
}

void DatabaseFiles::openTownTables(TableHolding holding) {
    areaCodes_ = openMemoryTable(".ARE", DatabaseFile::AreaCodes);
    streetTypes_ = openMemoryTable(".SUF", DatabaseFile::StreetTypes);
    publications_ = openMemoryTable(".PUB", DatabaseFile::Publications);
    employees_ = openMemoryTable(".EMP", DatabaseFile::Employees);
    // The town and street tables can be large: how they are held depends on
    // the memory left at this moment and on their size, unless the caller
    // fixes it.
    towns_ = openLargeTable(".TWN", DatabaseFile::Towns, holding);
    streets_ = openLargeTable(".STR", DatabaseFile::Streets, holding);
    phoneIndex_ = std::make_unique<PhoneIndex>(openKeyed(".PIX", DatabaseFile::PhoneIndex));
    addressIndex_ = std::make_unique<AddressIndex>(openKeyed(".NIX", DatabaseFile::AddressIndex));
    sicIndex_ = std::make_unique<SicIndex>(openKeyed(".SIX", DatabaseFile::SicIndex));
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
    std::optional<std::string> name = logicalName(".MF");
    if (!name) return vx::dateStamp();
    return vx::dateStamp(&*name);
}

}  // namespace vx
