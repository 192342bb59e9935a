#include "tools/find/dump.h"

#include <string>

#include "tools/find/database_argument.h"
#include "tools/find/listing_output.h"
#include "tools/find/output_check.h"

namespace vx::find {

long dumpListings(DatabaseFiles& files, OutputFormat format, std::FILE* out) {
    ListingRecord listing;
    long written = 0;
    writeHeader(format, out);
    for (std::int32_t n = 0; n < files.count(); ++n) {
        listing.clear();
        if (!files.decode(n, listing)) continue;  // a damaged record is left out
        writeListing(format, listing, out);
        ++written;
    }
    return written;
}

int runDump(std::string_view database, OutputFormat format, std::FILE* out, std::FILE* errors) {
    std::optional<CatalogFile> catalog = findDatabase(database);
    if (!catalog) {
        std::fprintf(errors, "vorlaxen-find: no such database: %.*s\n", static_cast<int>(database.size()),
                     database.data());
        return 2;
    }
    if (catalog->format < 1 || catalog->format > 3) {
        std::fprintf(errors, "vorlaxen-find: cannot open %.*s: unknown database format %u\n",
                     static_cast<int>(database.size()), database.data(), catalog->format);
        return 2;
    }
    std::unique_ptr<DatabaseFiles> files =
        DatabaseFiles::open(catalog->basePath, static_cast<DatabaseFormat>(catalog->format));
    // The dump decodes every listing: it reads the tables, never an index.
    if (!files->openListingTables()) {
        std::fprintf(errors, "vorlaxen-find: cannot open %.*s: %s\n", static_cast<int>(database.size()),
                     database.data(), files->problem().c_str());
        return 2;
    }
    long written = dumpListings(*files, format, out);
    if (!outputWritten(out, errors)) return 2;
    // As grep: nothing printed is status 1.
    return written > 0 ? 0 : 1;
}

}  // namespace vx::find
