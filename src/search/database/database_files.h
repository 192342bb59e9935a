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
// database_file_opener.h), so a rebuild meanwhile changes nothing of what
// is read, the files opened later included.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/info_file.h"
#include "base/memory.h"
#include "search/database/database_file_opener.h"
#include "search/database/database_indexes.h"
#include "search/database/database_tables.h"
#include "search/database/file_format.h"
#include "search/database/listing_codec.h"
#include "search/database/table_holding.h"
#include "search/listing_record.h"
#include "search/records/keyed_record_file.h"

namespace vx {

class DatabaseFiles : public Budgeted {
public:
    // basePath is a DOS path ("E:\DATA\NY"); the extensions are appended.
    static std::unique_ptr<DatabaseFiles> open(std::string_view basePath, DatabaseFormat format,
                                               TableHolding holding = TableHolding::ByFreeMemory);
    ~DatabaseFiles();

    DatabaseFormat format() const { return format_; }
    const std::string& basePath() const { return files_.basePath(); }
    // Where the files are read from: inside the generation held since the
    // open, or basePath for a database of plain files.
    const std::string& readBase() const { return files_.readBase(); }
    // The logical name of one file of the set (".MF", ".TWN", ...), or none
    // when the path's drive is not there.
    std::optional<std::string> logicalName(std::string_view extension) const { return files_.logicalName(extension); }

    // Why the set cannot be read as a whole database: the first file opened
    // so far that is missing, empty, or does not fit the numbers the
    // information file gives for it, with what is wrong ("NY.STR is
    // missing", "NY.MF is truncated"). Empty when every file opened so far
    // is there and fits.
    const std::string& problem() const { return files_.problem(); }

    // Opens the tables a listing is decoded with (every search that
    // delivers listings reads them). False when one of them, or a file
    // opened before, has a problem.
    bool openListingTables();
    // Opens every file the format has, for a check of the whole set or a
    // reader of everything. False when the set has a problem.
    bool openEveryFile();

    const InfoFile& info() const { return files_.info(); }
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
    StringTable* addresses() const { return tables_.addresses(); }
    StringTable* areaCodes() const { return tables_.areaCodes(); }
    StringTable* towns() const { return tables_.towns(); }
    StringTable* streets() const { return tables_.streets(); }
    StringTable* streetTypes() const { return tables_.streetTypes(); }
    StringTable* publications() const { return tables_.publications(); }
    StringTable* employees() const { return tables_.employees(); }

    // Secondary indexes of formats 2 and 3 (null for format 1), each opened
    // when it is first asked for.
    PhoneIndex* phoneIndex() { return indexes_.phone(); }
    AddressIndex* addressIndex() { return indexes_.address(); }
    SicIndex* sicIndex() { return indexes_.sic(); }

private:
    // Opens the information file and the main record file; the others wait
    // until they are asked for.
    DatabaseFiles(std::string_view basePath, DatabaseFormat format, TableHolding holding);

    DatabaseFormat format_;
    // Declared first of the files: the tables and indexes open theirs
    // through it.
    DatabaseFileOpener files_;
    std::unique_ptr<KeyedRecordFile> main_;
    DatabaseTables tables_;
    DatabaseIndexes indexes_;
    ListingCodec codec_;
};

}  // namespace vx
