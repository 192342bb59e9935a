// Printing and exporting: the run the shell starts when the user leaves the
// print/export/count dialog with F3.
#pragma once

#include "output/settings/program_settings.h"
#include "search/listing_record.h"
#include "search/record_source.h"
#include "ui/surface.h"

namespace vx {

// Where the listings of a run come from. "All Matching Entries" searches
// the current source (the database or merged search the shell searches),
// also while the result list shows the tagged entries; "Tagged Entries"
// takes the tagged entry set. A source the shell does not have is null and
// gives no listings.
struct OutputSources {
    RecordSource* current = nullptr;
    RecordSource* tagged = nullptr;
};

// Opens the destination, writes the chosen listings in the chosen layout
// with a running count, and reports "Output Complete: n", or "Output
// Failed: n" with the reason when the destination stopped taking them (n
// then counts the listings written whole). A destination that cannot be
// opened gives "Illegal Filename Specified" and the reason.
void runOutput(Surface& screen, const OutputSettings& settings, const ListingRecord& highlightedListing,
               const ListingRecord& currentQuery, const OutputSources& sources);

}  // namespace vx
