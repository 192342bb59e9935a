#include "search/catalog/database_catalog.h"

#include "base/logical_names.h"
#include "base/platform/drives.h"
#include "search/catalog/database_place.h"
#include "search/formats/open_database.h"

namespace vx {

DatabaseCatalog::DatabaseCatalog(Opener opener) : opener_(opener ? opener : openDatabase) {}

int DatabaseCatalog::scan() {
    entries_.clear();
    if (!place_.empty()) {
        for (const std::string& path : catalogFilesAt(place_)) add(path);
        return count();
    }
    for (char drive : useDrives()) scanDrive(drive);
    if (entries_.empty() && fallbackFolder_.size() > 2 && fallbackFolder_[1] == ':') {
        scanFolder(fallbackFolder_[0], std::string_view(fallbackFolder_).substr(2));
    }
    return count();
}

void DatabaseCatalog::offerWhenNoneFound(std::string folder) { fallbackFolder_ = std::move(folder); }

// A drive that is missing or not ready lists no files and adds nothing.
void DatabaseCatalog::scanDrive(char drive) { scanFolder(drive, ""); }

// folder: empty for the drive's current directory, else a path on the
// drive with its trailing backslash ("\USR\SHARE\VORLAXEN\DEMO\").
void DatabaseCatalog::scanFolder(char drive, std::string_view folder) {
    for (const std::string& name : platform::listFiles(drive, std::string(folder) + "*.zkt"))
        add(std::string(1, drive) + ":" + std::string(folder) + name);
}

void DatabaseCatalog::add(const std::string& path) {
    std::optional<CatalogFile> catalog = readCatalogFile(path);
    // A catalog file that cannot be read names no usable database, and
    // offering it would only let the user pick nothing.
    if (!catalog) return;
    // An empty file gives neither a title nor a format: nothing to offer.
    if (catalog->title.empty() && catalog->format == 0) return;
    // An entry without a title would be an invisible line on the
    // selection screen: it shows the catalog file's path instead.
    if (catalog->title.empty()) catalog->title = path;
    entries_.push_back(std::move(*catalog));
}

const CatalogFile* DatabaseCatalog::find(int entry) const {
    if (entry < 0 || entry >= count()) return nullptr;
    return &entries_[static_cast<std::size_t>(entry)];
}

std::string DatabaseCatalog::title(int entry) const {
    const CatalogFile* catalog = find(entry);
    return catalog ? catalog->title : std::string();
}

std::uint8_t DatabaseCatalog::format(int entry) const {
    const CatalogFile* catalog = find(entry);
    return catalog ? catalog->format : 0;
}

std::string DatabaseCatalog::basePath(int entry) const {
    const CatalogFile* catalog = find(entry);
    return catalog ? catalog->basePath : std::string();
}

std::unique_ptr<RecordSource> DatabaseCatalog::open(int entry, std::string* problem, OpenCheck check) const {
    const CatalogFile* catalog = find(entry);
    if (!catalog) {
        if (problem) *problem = "no such database";
        return nullptr;
    }
    return opener_(catalog->format, catalog->basePath, problem, check);
}

}  // namespace vx
