#include "search/database/database_files.h"

#include "base/logical_names.h"

namespace vx {

namespace {

// See open(): plain files turning into a generation twice over while a
// reader opens them would take two rebuilds within a millisecond.
constexpr int kOpenAttempts = 3;

}  // namespace

DatabaseFiles::DatabaseFiles(std::string_view basePath, DatabaseFormat format, TableHolding holding)
    : format_(format),
      files_(std::string(basePath), format),
      main_(files_.openKeyed(kMainFile)),
      tables_(files_, format, holding),
      indexes_(files_, format),
      codec_(format, tables_.listingTables()) {}

DatabaseFiles::~DatabaseFiles() = default;

std::unique_ptr<DatabaseFiles> DatabaseFiles::open(std::string_view basePath, DatabaseFormat format,
                                                   TableHolding holding) {
    std::unique_ptr<DatabaseFiles> files;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // The generation an earlier attempt held is let go first.
        files.reset();
        files.reset(new DatabaseFiles(basePath, format, holding));
        // Plain files that a rebuild turned into a generation while the
        // first two were opened may be of two builds: opened again, from
        // the new generation.
        if (files->files_.stillServes()) break;
    }
    return files;
}

bool DatabaseFiles::openListingTables() {
    tables_.openListingTables();
    return problem().empty();
}

bool DatabaseFiles::openEveryFile() {
    tables_.openAll();
    indexes_.openAll();
    return problem().empty();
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
