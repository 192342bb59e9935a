#include "search/database/database_tables.h"

#include <utility>

#include "base/memory.h"
#include "search/tables/deferred_string_table.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/memory_string_table.h"

namespace vx {

DatabaseTables::DatabaseTables(DatabaseFileOpener& opener, DatabaseFormat format, TableHolding holding)
    : files_(opener), holding_(holding) {
    if (format == DatabaseFormat::Residential) {
        makeResidentialTables();
    } else {
        makeTownTables();
    }
}

void DatabaseTables::makeResidentialTables() { addresses_ = onFirstUse(kAddressTable, &DatabaseTables::openDiskTable); }

void DatabaseTables::makeTownTables() {
    areaCodes_ = onFirstUse(kAreaCodeTable, &DatabaseTables::openMemoryTable);
    streetTypes_ = onFirstUse(kStreetTypeTable, &DatabaseTables::openMemoryTable);
    publications_ = onFirstUse(kPublicationTable, &DatabaseTables::openMemoryTable);
    employees_ = onFirstUse(kEmployeeTable, &DatabaseTables::openMemoryTable);
    // The town and street tables can be large: how they are held depends on
    // the memory left when they are opened and on their size, unless the
    // caller fixes it.
    towns_ = onFirstUse(kTownTable, &DatabaseTables::openLargeTable);
    streets_ = onFirstUse(kStreetTable, &DatabaseTables::openLargeTable);
}

std::unique_ptr<LazyStringTable> DatabaseTables::onFirstUse(
    const DatabaseFileSpec& spec, std::unique_ptr<StringTable> (DatabaseTables::*opener)(const DatabaseFileSpec&)) {
    // A count that is not positive opens as an empty table, whatever a
    // damaged information file says.
    const std::int32_t entries = files_.parametersOf(spec).recordCount;
    return std::make_unique<LazyStringTable>(entries > 0 ? entries - 1 : -1,
                                             [this, spec, opener] { return (this->*opener)(spec); });
}

std::unique_ptr<StringTable> DatabaseTables::openMemoryTable(const DatabaseFileSpec& spec) {
    return MemoryStringTable::fromRecords(*files_.openKeyed(spec));
}

std::unique_ptr<StringTable> DatabaseTables::openDiskTable(const DatabaseFileSpec& spec) {
    return std::make_unique<DiskStringTable>(files_.openKeyed(spec));
}

std::unique_ptr<StringTable> DatabaseTables::openLargeTable(const DatabaseFileSpec& spec) {
    std::unique_ptr<ByteStream> stream = files_.openFile(spec);
    TableHolding holding = holding_;
    if (holding == TableHolding::ByFreeMemory) {
        // The memory left at this moment and the table's size decide.
        const std::uint32_t fileLength = stream ? stream->length() : 0;
        const std::int32_t entries = files_.parametersOf(spec).recordCount;
        holding = chooseTableHolding(memoryStatistics().available, fileLength, entries);
        if (holding == TableHolding::Whole) {
            // Read from disk for the first few look-ups, then loaded whole if
            // it still fits the memory left by then.
            return std::make_unique<DeferredStringTable>(
                std::make_unique<DiskStringTable>(files_.keyedFile(spec, std::move(stream))),
                [this, spec, fileLength, entries] {
                bool fits =
                    chooseTableHolding(memoryStatistics().available, fileLength, entries) == TableHolding::Whole;
                return fits ? openMemoryTable(spec) : nullptr;
                });
        }
    }
    if (holding == TableHolding::Whole) {
        return MemoryStringTable::fromRecords(*files_.keyedFile(spec, std::move(stream)));
    }
    return std::make_unique<DiskStringTable>(
        files_.keyedFile(spec, std::move(stream), holding == TableHolding::MemoryFile));
}

ListingTables DatabaseTables::listingTables() const {
    ListingTables tables;
    tables.addresses = addresses_.get();
    tables.towns = towns_.get();
    tables.streets = streets_.get();
    tables.streetTypes = streetTypes_.get();
    tables.publications = publications_.get();
    tables.employees = employees_.get();
    return tables;
}

void DatabaseTables::openListingTables() {
    for (LazyStringTable* table :
         {addresses_.get(), towns_.get(), streets_.get(), streetTypes_.get(), publications_.get(), employees_.get()}) {
        if (table) table->open();
    }
}

void DatabaseTables::openAll() {
    openListingTables();
    if (areaCodes_) areaCodes_->open();
}

}  // namespace vx
