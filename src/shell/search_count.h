// How many listings a search delivers, counted the fastest way the source
// offers: from an index that answers the whole query, by a scan of the
// names on several threads, or else by walking what the search delivers.
// It runs on the count's own thread, over a reading of the database of its
// own, so the screen's source is never touched.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "search/listing_record.h"
#include "search/record_source.h"

namespace vx {

// Starts the source on the query and counts. soFar follows the count as it
// grows, where the way of counting tells it (a walk does; an index or a
// scan of the names gives the total only at the end). None when the count
// did not finish: stopped (escapePressed, which on a count's thread is its
// stop flag), or cut short by damaged data, after which soFar holds what
// was counted.
std::optional<std::uint64_t> countSearch(RecordSource& source, const ListingRecord& query,
                                         std::atomic<std::uint64_t>& soFar);

}  // namespace vx
