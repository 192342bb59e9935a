// The files of one database, opened together from the base path they share
// (the catalog file's path without ".zkt"): the information file, the main
// record file, the tables and, for formats 2 and 3, the three secondary
// indexes. A missing file opens as an empty one and a damaged one delivers
// what can still be read; problem() says whether the set is whole, so that
// whoever offers the database to a user can refuse a damaged one instead of
// letting its searches quietly find less.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/info_file.h"
#include "base/memory.h"
#include "search/listing_record.h"
#include "search/records/file_format.h"
#include "search/records/keyed_record_file.h"
#include "search/records/listing_codec.h"
#include "search/tables/address_index.h"
#include "search/tables/phone_index.h"
#include "search/tables/sic_index.h"
#include "search/tables/string_table.h"

namespace vx {

// How the town and street tables are held: chosen by the free memory at
// open time, or fixed by the caller.
enum class TableHolding : std::uint8_t { ByFreeMemory, Whole, MemoryFile, Disk };

class DatabaseFiles : public Budgeted {
public:
    // Free memory from which the town and street tables are held whole, and
    // from which they are kept as in-memory copies of their files; below
    // that they are read from disk.
    static constexpr std::uint32_t kTablesInMemory = 1257472;
    static constexpr std::uint32_t kTablesAsMemoryFiles = 614400;

    // basePath is a DOS path ("E:\DATA\NY"); the extensions are appended.
    static std::unique_ptr<DatabaseFiles> open(std::string_view basePath, DatabaseFormat format,
                                               TableHolding holding = TableHolding::ByFreeMemory);
    ~DatabaseFiles();

    DatabaseFormat format() const { return format_; }
    const std::string& basePath() const { return basePath_; }
    // The logical name of one file of the set (".MF", ".TWN", ...), or none
    // when the path's drive is not there.
    std::optional<std::string> logicalName(std::string_view extension) const;

    // Why the set cannot be read as a whole database: the first file that is
    // missing, empty, or does not fit the numbers the information file gives
    // for it, with what is wrong ("NY.STR is missing", "NY.MF is
    // truncated"). Empty when every file the format needs is there and fits.
    const std::string& problem() const { return problem_; }

    const InfoFile& info() const { return *info_; }
    KeyedRecordFile& mainFile() { return *main_; }
    ListingCodec& codec() { return codec_; }

    // Number of listings: the records of the main record file.
    std::int32_t count() const { return main_->count(); }

    // Reads listing n and decodes it into out, with recordNumber n and
    // valid 1. False, with valid 0, when there is no such listing or it does
    // not decode; sourceIndex and sourcePositions are left alone.
    bool decode(std::int32_t n, ListingRecord& out);

    // The date stamp of the main record file.
    std::int32_t dateStamp() const;

    // Tables: null where the format has none.
    StringTable* addresses() const { return addresses_.get(); }
    StringTable* areaCodes() const { return areaCodes_.get(); }
    StringTable* towns() const { return towns_.get(); }
    StringTable* streets() const { return streets_.get(); }
    StringTable* streetTypes() const { return streetTypes_.get(); }
    StringTable* publications() const { return publications_.get(); }
    StringTable* employees() const { return employees_.get(); }

    // Secondary indexes of formats 2 and 3 (null for format 1).
    PhoneIndex* phoneIndex() const { return phoneIndex_.get(); }
    AddressIndex* addressIndex() const { return addressIndex_.get(); }
    SicIndex* sicIndex() const { return sicIndex_.get(); }

private:
    DatabaseFiles(std::string basePath, DatabaseFormat format);
    void openInfo();
    // The keyed record file of one data file, read from disk or from an
    // in-memory copy; a file that is missing or does not fit its numbers
    // opens empty and is noted as the set's problem.
    std::unique_ptr<KeyedRecordFile> openKeyed(const DatabaseFileSpec& file, bool inMemoryCopy = false);
    std::unique_ptr<StringTable> openMemoryTable(const DatabaseFileSpec& file);
    std::unique_ptr<StringTable> openDiskTable(const DatabaseFileSpec& file, bool inMemoryCopy);
    // The town or street table, held whole, as an in-memory file or on disk.
    std::unique_ptr<StringTable> openLargeTable(const DatabaseFileSpec& file, TableHolding holding);
    // Keeps the first problem only: later ones often follow from it.
    void noteProblem(std::string_view extension, std::string_view what);
    void openResidentialTables();
    void openTownTables(TableHolding holding);
    // The tables the codec reads, null where the format has none.
    ListingTables listingTables() const;

    std::string basePath_;
    DatabaseFormat format_;
    std::string problem_;
    std::unique_ptr<InfoFile> info_;
    std::unique_ptr<KeyedRecordFile> main_;
    std::unique_ptr<StringTable> addresses_;
    std::unique_ptr<StringTable> areaCodes_;
    std::unique_ptr<StringTable> towns_;
    std::unique_ptr<StringTable> streets_;
    std::unique_ptr<StringTable> streetTypes_;
    std::unique_ptr<StringTable> publications_;
    std::unique_ptr<StringTable> employees_;
    std::unique_ptr<PhoneIndex> phoneIndex_;
    std::unique_ptr<AddressIndex> addressIndex_;
    std::unique_ptr<SicIndex> sicIndex_;
    ListingCodec codec_;
};

}  // namespace vx
