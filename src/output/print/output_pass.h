// One pass of an output run over a started record source: before each
// listing, the first included, a look for Escape; then the listing is
// counted, the count shown and the listing written.
#pragma once

#include <cstdint>

#include "output/print/listing_writer.h"
#include "output/print/running_count.h"
#include "search/record_source.h"

namespace vx {

enum class PassEnd : std::uint8_t {
    Finished,     // the source had no more listings (or its own scan saw Escape)
    Escape,       // the user pressed Escape between two listings
    WriteFailed,  // the destination stopped taking bytes
};

struct PassOutcome {
    std::uint32_t listings = 0;  // taken from the source and counted
    PassEnd end = PassEnd::Finished;
};

// writer null: Count Only, nothing is written.
PassOutcome passListings(RecordSource& source, ListingWriter* writer, RunningCount& counter);

}  // namespace vx
