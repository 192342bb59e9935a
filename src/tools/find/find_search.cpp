#include "tools/find/find_search.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/latin_folding.h"
#include "base/platform/process.h"
#include "base/platform/terminal_charset.h"
#include "base/screen_text.h"
#include "base/strings.h"
#include "search/catalog/database_catalog.h"
#include "search/formats/listing_database.h"
#include "search/formats/open_database.h"
#include "search/listing_count.h"
#include "search/merged/merged_source.h"
#include "search/query/search_form.h"
#include "tools/find/database_argument.h"
#include "tools/find/listing_output.h"
#include "tools/find/output_check.h"

namespace vx::find {

namespace {

std::unique_ptr<RecordSource> openNamed(const std::string& database, std::FILE* errors) {
    std::optional<CatalogFile> catalog = findDatabase(database);
    if (!catalog) {
        std::fprintf(errors, "vorlaxen-find: no such database: %s\n", database.c_str());
        return nullptr;
    }
    std::string problem;
    std::unique_ptr<RecordSource> source = openDatabase(catalog->format, catalog->basePath, &problem);
    if (!source) std::fprintf(errors, "vorlaxen-find: cannot open %s: %s\n", database.c_str(), problem.c_str());
    return source;
}

SearchKind browseKind(BrowseMode mode) {
    switch (mode) {
    case BrowseMode::Street: return SearchKind::BrowseStreet;
    case BrowseMode::Phone: return SearchKind::BrowsePhone;
    case BrowseMode::None:
    case BrowseMode::Name: break;
    }
    return SearchKind::BrowseFromName;
}

// Runs the form search and takes its listing number `from` (counted from 1)
// as the one a browse starts from, as the highlighted listing would be.
bool findStartingListing(RecordSource& source, const ListingRecord& query, std::uint32_t from, ListingRecord& listing) {
    source.start(&query, SearchKind::Search);
    listing.clear();
    bool found = source.first(listing);
    for (std::uint32_t n = 1; found && n < from; ++n) found = source.next(listing);
    return found;
}

// A title as the selection screen shows it (its bytes are the screen's
// code page 437), in the UTF-8 the command line is typed in.
std::string shownTitle(const std::string& title) {
    std::string shown;
    for (char c : title) appendUtf8(shown, platform::cp437ToUnicode(static_cast<std::uint8_t>(c)));
    return shown;
}

// The first database on the drives whose title contains the text, found as
// the selection screen finds them.
std::unique_ptr<RecordSource> openByTitle(const std::string& text, std::FILE* errors) {
    // Titles are stored as the builder stores the typed title: in the
    // screen's characters, letters it lacks folded.
    std::string notScreenText;
    std::string wanted = toScreenText(text, notScreenText);
    if (!notScreenText.empty()) wanted = text;
    DatabaseCatalog catalog;
    int count = catalog.scan();
    for (int entry = 0; entry < count; ++entry) {
        if (!findNoCase(catalog.title(entry), wanted)) continue;
        const std::string title = shownTitle(catalog.title(entry));
        std::string problem;
        std::unique_ptr<RecordSource> source = catalog.open(entry, &problem);
        if (!source) {
            std::fprintf(errors, "vorlaxen-find: cannot open %s: %s\n", title.c_str(), problem.c_str());
        }
        return source;
    }
    std::fprintf(errors, "vorlaxen-find: no database title contains '%s'\n", text.c_str());
    return nullptr;
}

// How many listings a search delivered, and why it ended.
struct Delivery {
    std::uint64_t listings = 0;
    ScanEnd end = ScanEnd::EndOfResults;
};

// Why the search ended when the caller stopped asking: only damage met on
// the way counts then.
ScanEnd endWhenStopped(const RecordSource& source) {
    return source.metDamage() ? ScanEnd::Damaged : ScanEnd::EndOfResults;
}

// Writes (or, when counting, only counts) what the started source delivers,
// up to --max listings. A database whose index answers the whole query
// counts the index's postings instead of the listings.
Delivery deliver(RecordSource& source, const ListingRecord& query, const FindOptions& options, std::FILE* out) {
    std::uint64_t limit = options.max.value_or(UINT64_MAX);
    // A count of a search (not of a browse) takes each database's fastest
    // way, the members of a merged search side by side.
    if (options.count && options.browse == BrowseMode::None) {
        ListingCount count(source);
        if (count.canCount()) {
            const std::atomic<bool> never{false};
            const CountResult counted = count.run(query, never, options.threads);
            return {std::min(counted.listings, limit), counted.end};
        }
    }
    Delivery delivery;
    ListingRecord listing;
    listing.clear();
    if (!options.count) writeHeader(options.format, out);
    for (bool found = limit > 0 && source.first(listing); found; found = source.next(listing)) {
        if (!options.count) writeListing(options.format, listing, out);
        if (++delivery.listings == limit) {
            delivery.end = endWhenStopped(source);
            return delivery;
        }
    }
    delivery.end = limit > 0 ? source.endReason() : ScanEnd::EndOfResults;
    return delivery;
}

const char* endReasonText(ScanEnd end) {
    return end == ScanEnd::Damaged ? kDamagedNotice : "the search was stopped by Escape";
}

// Ends the output. Output that could not be written is an error (status 2),
// never "found" or "nothing found". A write that failed while the buffer was
// emptied earlier leaves only the error flag behind, so the last flush alone
// can succeed. A search that met damage may have missed listings: what it
// found is written, and the reason makes it an error as well.
int finishOutput(const Delivery& delivery, std::FILE* out, std::FILE* errors) {
    if (!outputWritten(out, errors)) return 2;
    if (delivery.end != ScanEnd::EndOfResults) {
        std::fprintf(errors, "vorlaxen-find: %s\n", endReasonText(delivery.end));
        return 2;
    }
    return delivery.listings > 0 ? 0 : 1;
}

// The databases as the command line names them.
std::string namesOf(const FindOptions& options) {
    if (options.databases.empty()) return options.title.value_or("");
    std::string names;
    for (const std::string& database : options.databases) {
        if (!names.empty()) names += ", ";
        names += database;
    }
    return names;
}

// A database opens its files when a search first needs them, so a missing
// or damaged one is known once the search has started, before anything is
// written: the search is refused as the opening would have been.
bool refusedAtStart(const RecordSource& source, const FindOptions& options, std::FILE* errors) {
    std::string problem = source.problem();
    if (problem.empty()) return false;
    std::fprintf(errors, "vorlaxen-find: cannot open %s: %s\n", namesOf(options).c_str(), problem.c_str());
    return true;
}

}  // namespace

std::unique_ptr<RecordSource> openSources(const FindOptions& options, std::FILE* errors) {
    if (options.databases.empty()) return openByTitle(options.title.value_or(""), errors);
    if (options.databases.size() == 1) return openNamed(options.databases.front(), errors);
    // Several databases are searched as one, as tagging them on the
    // selection screen does.
    auto merged = std::make_unique<MergedSource>();
    for (const std::string& database : options.databases) {
        std::unique_ptr<RecordSource> member = openNamed(database, errors);
        if (!member) return nullptr;
        merged->add(std::move(member));
    }
    return merged;
}

int runSearch(const FindOptions& options, std::FILE* out, std::FILE* errors) {
    std::unique_ptr<RecordSource> source = openSources(options, errors);
    if (!source) return 2;
    ListingRecord query = buildQuery(options.form);
    SearchKind kind = options.count ? SearchKind::SearchNamesOnly : SearchKind::Search;
    if (options.browse != BrowseMode::None) {
        ListingRecord from;
        const bool found = findStartingListing(*source, query, options.browseFrom, from);
        if (refusedAtStart(*source, options, errors)) return 2;
        if (!found) {
            // Nothing to browse from: the same output as a search that finds nothing.
            if (options.count) {
                std::fprintf(out, "0\n");
            } else {
                writeHeader(options.format, out);
            }
            return finishOutput({0, source->endReason()}, out, errors);
        }
        query = from;
        kind = browseKind(options.browse);
    }
    source->start(&query, kind);
    if (refusedAtStart(*source, options, errors)) return 2;
    Delivery delivery = deliver(*source, query, options, out);
    if (options.count) std::fprintf(out, "%llu\n", static_cast<unsigned long long>(delivery.listings));
    return finishOutput(delivery, out, errors);
}

}  // namespace vx::find
