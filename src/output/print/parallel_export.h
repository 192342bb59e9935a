// An export of every listing of a database in Delimited ASCII with the
// listings decoded and their lines made on several threads, each thread on
// runs of the main file of its own, while this thread writes the runs'
// text in file order. The file gets exactly the bytes the one-thread pass
// writes, with the same look for Escape before every listing, the same
// count of the listings the file took whole, and the same end at the first
// write that fails.
#pragma once

#include <cstdint>
#include <optional>

#include "output/print/listing_writer.h"
#include "output/print/output_pass.h"
#include "output/print/running_count.h"
#include "search/formats/listing_database.h"
#include "search/record_source.h"

namespace vx {

struct ExportThreads {
    // The threads that decode: the processors less this one, at most four.
    unsigned threads = defaultCount();
    // Below this many listings one thread is done before several start.
    std::int32_t minimumListings = 100000;
    // Chunks of the main file per run: the text of a few runs is held at
    // a time, outside the memory budget, a few megabytes each.
    std::int32_t chunksPerRun = 4;

    static unsigned defaultCount();
};

// The pass on threads for a started database search that delivers every
// listing, written in Delimited ASCII; none, with nothing written, when the
// search, the layout or the database does not allow it (see
// ListingDatabase::decodeEveryListingInParallel).
std::optional<PassOutcome> exportInParallel(ListingDatabase& database, ListingWriter& writer, RunningCount& counter,
                                            const ExportThreads& threads = {});

// The pass of an export from a started source: on threads when it can be,
// else passListings.
PassOutcome passToFile(RecordSource& source, ListingWriter& writer, RunningCount& counter);

}  // namespace vx
