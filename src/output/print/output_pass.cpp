#include "output/print/output_pass.h"

#include "base/platform/console.h"

namespace vx {

PassOutcome passListings(RecordSource& source, ListingWriter* writer, RunningCount& counter) {
    PassOutcome outcome;
    ListingRecord listing;
    listing.clear();
    for (bool found = source.first(listing); found; found = source.next(listing)) {
        // The console's own Escape check: it looks at the keyboard only every
        // few milliseconds, so it may run for every listing.
        if (platform::escapeWaiting()) {
            outcome.end = PassEnd::Escape;
            break;
        }
        ++outcome.listings;
        counter.update(outcome.listings);
        if (writer != nullptr && !writer->write(listing)) {
            outcome.end = PassEnd::WriteFailed;
            break;
        }
    }
    counter.draw(outcome.listings);
    return outcome;
}

}  // namespace vx
