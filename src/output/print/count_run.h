// Counting the listings that match the current search, with a running
// count; the shell starts it with Alt-F3.
#pragma once

#include <cstdint>

#include "output/print/running_count.h"
#include "search/listing_count.h"
#include "search/listing_record.h"
#include "search/record_source.h"
#include "ui/surface.h"

namespace vx {

// Searches the source with the query in the names-only kind and counts what
// it delivers, updating the counter on the clock. Escape is left to the
// source's own scan; its endReason tells afterwards whether it stopped there.
std::uint32_t countListings(RecordSource& source, const ListingRecord& query, RunningCount& counter);

// The count of the search by each database's fastest way (ListingCount) on
// a thread of its own, while this thread looks for Escape, which stops it.
CountResult countWithEscape(ListingCount& count, const ListingRecord& query);

// The count in its window: "Count Complete" or, when Escape stopped the
// search, "Count Aborted", then a wait for any key.
void runCount(Surface& screen, const ListingRecord& currentQuery, RecordSource& currentSource);

}  // namespace vx
