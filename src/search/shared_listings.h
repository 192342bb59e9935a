// Telling whether the matches of several databases can hold equal listings,
// from the keys their counts gathered (see MatchKeys), without walking the
// matches in the merged order. When no listing of one database's matches
// equals one of another's, the merged search delivers every match of every
// database once, and its count is the sum of theirs.
//
// The keys are compared first. Address keys are shared often by listings
// that are not equal (one house, two households), so the listings behind a
// shared address are told apart next by name and telephone number, read
// from each database's main file alone, a database per thread, in record
// order; only those alike in all of that are decoded and compared whole.
#pragma once

#include <atomic>
#include <vector>

#include "search/listing_record.h"

namespace vx {

class ListingDatabase;

// True when the databases' matches surely hold no two equal listings of
// different databases; false when they may (or the keys cannot tell, or the
// stop flag was set). keys[i] is what the count of databases[i] gathered;
// threads, how many it may use at most.
bool matchesHoldNoSharedListing(const std::vector<ListingDatabase*>& databases, const std::vector<MatchKeys*>& keys,
                                const std::atomic<bool>& stop, unsigned threads);

}  // namespace vx
