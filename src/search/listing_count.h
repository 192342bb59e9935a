// Counting the listings a search finds, as fast as each database allows:
// an index's postings when an index answers the whole query, the threaded
// block scan for a text inside the names, else the search itself. The
// members of a merged search are counted side by side on threads of their
// own; a listing that several members hold counts once, as the merged
// search delivers it once.
//
// The count reads databases of its own, opened over the same files, so it
// may run on any thread beside the screen's searches; it never reads the
// keyboard: Escape is the caller's to see, who sets the stop flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "search/listing_record.h"
#include "search/record_source.h"

namespace vx {

class ListingDatabase;

struct CountResult {
    std::uint64_t listings = 0;
    // Aborted when the stop flag ended the count (listings is then what was
    // counted so far); Damaged when a database met data that does not read.
    ScanEnd end = ScanEnd::EndOfResults;
};

class ListingCount {
public:
    // On the thread that owns the source: a database, or a merged search of
    // databases. Any other source (the tagged set) cannot be counted here.
    explicit ListingCount(const RecordSource& source);
    ~ListingCount();
    ListingCount(const ListingCount&) = delete;
    ListingCount& operator=(const ListingCount&) = delete;

    bool canCount() const { return !members_.empty(); }

    // On any thread, one run at a time: the number of listings the search
    // with the query delivers (first, then next to the end). Setting stop,
    // from any thread, ends it soon with ScanEnd::Aborted.
    // threads: how many the count may use at most; 0 for the processors the
    // process may use (at most eight).
    CountResult run(const ListingRecord& query, const std::atomic<bool>& stop, unsigned threads = 0);

private:
    std::vector<std::unique_ptr<ListingDatabase>> members_;
};

}  // namespace vx
