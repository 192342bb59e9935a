// The files of one database, found from the base path they share (the
// catalog file's path without ".zkt"): the information file, the main
// record file, the tables and, for formats 2 and 3, the three secondary
// indexes. The information file and the main record file are opened at
// once, since every search reads them; every other file is opened when it
// is first asked for, so that a look-up opens only the files it reads. A
// missing file opens as an empty one and a damaged one delivers what can
// still be read; problem() says whether the files opened so far are whole,
// so that whoever searches the database can refuse a damaged one instead of
// letting its searches quietly find less. The files are read from the
// generation of the database that was current when it was opened (see
// opened_generation.h), so a rebuild meanwhile changes nothing of what is
// read, the files opened later included.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/info_file.h"
#include "base/memory.h"
#include "search/listing_record.h"
#include "search/database/file_format.h"
#include "search/records/keyed_record_file.h"
#include "search/database/listing_codec.h"
#include "search/database/opened_generation.h"
#include "search/tables/address_index.h"
#include "search/tables/phone_index.h"
#include "search/tables/sic_index.h"
#include "search/tables/lazy_string_table.h"
#include "search/tables/string_table.h"

namespace vx {

// How the town and street tables are held: chosen by the free memory when
// the table is opened, or fixed by the caller.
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
    // Where the files are read from: inside the generation held since the
    // open, or basePath for a database of plain files.
    const std::string& readBase() const { return generation_.readBase(); }
    // The logical name of one file of the set (".MF", ".TWN", ...), or none
    // when the path's drive is not there.
    std::optional<std::string> logicalName(std::string_view extension) const;

    // Why the set cannot be read as a whole database: the first file opened
    // so far that is missing, empty, or does not fit the numbers the
    // information file gives for it, with what is wrong ("NY.STR is
    // missing", "NY.MF is truncated"). Empty when every file opened so far
    // is there and fits.
    const std::string& problem() const { return problem_; }

    // Opens the tables a listing is decoded with (every search that
    // delivers listings reads them). False when one of them, or a file
    // opened before, has a problem.
    bool openListingTables();
    // Opens every file the format has, for a check of the whole set or a
    // reader of everything. False when the set has a problem.
    bool openEveryFile();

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

    // Tables: null where the format has none. Each opens its file when it
    // is first asked for an entry.
    StringTable* addresses() const { return addresses_.get(); }
    StringTable* areaCodes() const { return areaCodes_.get(); }
    StringTable* towns() const { return towns_.get(); }
    StringTable* streets() const { return streets_.get(); }
    StringTable* streetTypes() const { return streetTypes_.get(); }
    StringTable* publications() const { return publications_.get(); }
    StringTable* employees() const { return employees_.get(); }

    // Secondary indexes of formats 2 and 3 (null for format 1), each opened
    // when it is first asked for.
    PhoneIndex* phoneIndex();
    AddressIndex* addressIndex();
    SicIndex* sicIndex();

private:
    DatabaseFiles(std::string basePath, DatabaseFormat format, TableHolding holding);
    void openInfo();
    // A generation carries its own catalog: a database rebuilt in another
    // format after its catalog was read is refused rather than read by the
    // wrong format.
    void checkCatalogFormat();
    // The file of the set, or null (with the problem noted) when it cannot
    // be opened for reading.
    std::unique_ptr<ByteStream> openFile(const DatabaseFileSpec& file);
    // The keyed record file over an opened file (null: a missing one), read
    // from disk or from an in-memory copy; a file that is missing or does
    // not fit its numbers opens empty and is noted as the set's problem.
    std::unique_ptr<KeyedRecordFile> keyedFile(const DatabaseFileSpec& file, std::unique_ptr<ByteStream> stream,
                                               bool inMemoryCopy = false);
    std::unique_ptr<KeyedRecordFile> openKeyed(const DatabaseFileSpec& file) {
        return keyedFile(file, openFile(file));
    }
    KeyedRecordFile::Parameters parametersOf(const DatabaseFileSpec& file) const;
    std::unique_ptr<StringTable> openMemoryTable(const DatabaseFileSpec& file);
    std::unique_ptr<StringTable> openDiskTable(const DatabaseFileSpec& file);
    // The town or street table, held whole, as an in-memory file or on disk.
    std::unique_ptr<StringTable> openLargeTable(const DatabaseFileSpec& file);
    // A table that opens its file, as opener does, when first asked.
    std::unique_ptr<LazyStringTable> onFirstUse(const DatabaseFileSpec& file,
                                                std::unique_ptr<StringTable> (DatabaseFiles::*opener)(
                                                    const DatabaseFileSpec&));
    // Keeps the first problem only: later ones often follow from it.
    void noteProblem(std::string_view extension, std::string_view what);
    void makeResidentialTables();
    void makeTownTables();
    bool hasIndexes() const { return format_ != DatabaseFormat::Residential; }
    // The tables the codec reads, null where the format has none.
    ListingTables listingTables() const;

    std::string basePath_;
    DatabaseFormat format_;
    OpenedGeneration generation_;  // where the files are read from
    TableHolding holding_;
    // The logical name of the information file; the other files' names
    // differ from it in the extension only.
    std::optional<std::string> infoName_;
    std::string problem_;
    std::unique_ptr<InfoFile> info_;
    std::unique_ptr<KeyedRecordFile> main_;
    std::unique_ptr<LazyStringTable> addresses_;
    std::unique_ptr<LazyStringTable> areaCodes_;
    std::unique_ptr<LazyStringTable> towns_;
    std::unique_ptr<LazyStringTable> streets_;
    std::unique_ptr<LazyStringTable> streetTypes_;
    std::unique_ptr<LazyStringTable> publications_;
    std::unique_ptr<LazyStringTable> employees_;
    std::unique_ptr<PhoneIndex> phoneIndex_;
    std::unique_ptr<AddressIndex> addressIndex_;
    std::unique_ptr<SicIndex> sicIndex_;
    ListingCodec codec_;
};

}  // namespace vx
