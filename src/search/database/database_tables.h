// The string tables one database's listings are decoded with (addresses for
// format 1; towns, streets, street types, publications, employee sizes and
// area codes for formats 2 and 3). Each opens its file when it is first
// asked for an entry, so that a look-up opens only the files it reads; its
// size is known before that, from the information file.
#pragma once

#include <memory>

#include "search/database/database_file_opener.h"
#include "search/database/file_format.h"
#include "search/database/listing_codec.h"
#include "search/database/table_holding.h"
#include "search/tables/lazy_string_table.h"
#include "search/tables/string_table.h"

namespace vx {

class DatabaseTables {
public:
    // The opener must outlive the tables: they open their files through it.
    DatabaseTables(DatabaseFileOpener& opener, DatabaseFormat format, TableHolding holding);

    // Null where the format has none.
    StringTable* addresses() const { return addresses_.get(); }
    StringTable* areaCodes() const { return areaCodes_.get(); }
    StringTable* towns() const { return towns_.get(); }
    StringTable* streets() const { return streets_.get(); }
    StringTable* streetTypes() const { return streetTypes_.get(); }
    StringTable* publications() const { return publications_.get(); }
    StringTable* employees() const { return employees_.get(); }

    // The tables the codec reads, null where the format has none.
    ListingTables listingTables() const;
    // Opens the tables the codec reads now.
    void openListingTables();
    // Opens every table now, the area codes last.
    void openAll();

private:
    void makeResidentialTables();
    void makeTownTables();
    // A table that opens its file, as opener does, when first asked.
    std::unique_ptr<LazyStringTable> onFirstUse(
        const DatabaseFileSpec& file, std::unique_ptr<StringTable> (DatabaseTables::*opener)(const DatabaseFileSpec&));
    std::unique_ptr<StringTable> openMemoryTable(const DatabaseFileSpec& file);
    std::unique_ptr<StringTable> openDiskTable(const DatabaseFileSpec& file);
    // The town or street table, held whole, as an in-memory file or on disk.
    std::unique_ptr<StringTable> openLargeTable(const DatabaseFileSpec& file);

    DatabaseFileOpener& files_;
    TableHolding holding_;
    std::unique_ptr<LazyStringTable> addresses_;
    std::unique_ptr<LazyStringTable> areaCodes_;
    std::unique_ptr<LazyStringTable> towns_;
    std::unique_ptr<LazyStringTable> streets_;
    std::unique_ptr<LazyStringTable> streetTypes_;
    std::unique_ptr<LazyStringTable> publications_;
    std::unique_ptr<LazyStringTable> employees_;
};

}  // namespace vx
