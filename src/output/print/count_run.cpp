#include "output/print/count_run.h"

#include <cstdio>

#include "output/print/outcome_notice.h"
#include "ui/dialog.h"

namespace vx {
namespace {

// The running count is redrawn when more than this many hundredths of a
// second have passed since it was last drawn.
constexpr std::uint32_t kRefreshHundredths = 12;

}  // namespace

std::uint32_t countListings(RecordSource& source, const ListingRecord& query, RunningCount& counter) {
    source.start(&query, SearchKind::SearchNamesOnly);
    ListingRecord listing;
    listing.clear();
    std::uint32_t count = 0;
    for (bool found = source.first(listing); found; found = source.next(listing)) {
        ++count;
        counter.update(count);
    }
    return count;
}

void runCount(Surface& screen, const ListingRecord& currentQuery, RecordSource& currentSource) {
    DialogWindow dialog(screen, 24, 10, 32, 7);
    WindowSurface& window = dialog.window();
    dialog.drawPrompt("Counting:", 5, 2);
    window.drawText("Press 'Escape' to abort", 4, 4, attr::kLabel);

    RunningCount counter(window, 24, 2, RunningCount::Align::Right, kRefreshHundredths);
    const std::uint32_t count = countListings(currentSource, currentQuery, counter);
    const bool aborted = currentSource.endReason() == ScanEnd::Aborted;

    char message[40];
    std::snprintf(message, sizeof message, aborted ? "Count Aborted:%8u" : "Count Complete:%8u", count);
    showOutcome(window, message, 4);
}

}  // namespace vx
