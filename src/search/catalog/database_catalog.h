// The databases on the drives, found by their catalog files ("*.zkt" in
// the current directory of every drive of USEDRIVE, in drive order), and
// the database object for the entry the user picks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/memory.h"
#include "search/catalog/catalog_file.h"
#include "search/formats/open_database.h"
#include "search/record_source.h"

namespace vx {

class DatabaseCatalog : public Budgeted {
public:
    // Makes the database of a catalog format over the files at basePath,
    // reading as much of it as check asks; null, with the reason in
    // *problem when that is not null, for a format it does not know or
    // files it cannot read (see openDatabase).
    using Opener = std::unique_ptr<RecordSource> (*)(std::uint8_t format, std::string basePath, std::string* problem,
                                                     OpenCheck check);

    // A new catalog has no entries until the first scan.
    explicit DatabaseCatalog(Opener opener = nullptr);

    // From now on scan reads the catalog file, or the catalog files of the
    // folder, at this host path (vorlaxen --db) instead of the drives.
    void useOnly(std::string hostPath) { place_ = std::move(hostPath); }
    const std::string& place() const { return place_; }

    // Forgets the entries and searches the drives (or the place) again;
    // gives the count. When the drives hold none, the fallback folder's are
    // listed.
    int scan();
    // A folder (a DOS path with its trailing backslash) whose catalog files
    // are listed when the drives hold none: the demo databases.
    void offerWhenNoneFound(std::string folder);
    int count() const { return static_cast<int>(entries_.size()); }

    // The entry's title, format number and base path (the catalog file's
    // path without ".zkt"); empty or 0 for a number outside the list.
    std::string title(int entry) const;
    std::uint8_t format(int entry) const;
    std::string basePath(int entry) const;

    // The database of the entry, with its own copy of the base path; null
    // for a number outside the list, an unknown format or a damaged
    // database, with the reason in *problem when problem is not null
    // ("FMT2.STR is missing"), for a message such as "cannot open TITLE:
    // reason".
    std::unique_ptr<RecordSource> open(int entry, std::string* problem = nullptr,
                                       OpenCheck check = OpenCheck::NeededFiles) const;

private:
    const CatalogFile* find(int entry) const;
    void scanDrive(char drive);
    void scanFolder(char drive, std::string_view folder);
    void add(const std::string& catalogPath);

    Opener opener_;
    std::string place_;
    std::string fallbackFolder_;
    BudgetVector<CatalogFile> entries_;
};

}  // namespace vx
