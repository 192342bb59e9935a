#include "output/print/output_run.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "base/platform/output_file.h"
#include "output/print/count_run.h"
#include "output/print/listing_writer.h"
#include "output/print/outcome_notice.h"
#include "output/print/output_choices.h"
#include "output/print/output_pass.h"
#include "output/print/parallel_export.h"
#include "output/print/running_count.h"
#include "ui/dialog.h"

namespace vx {
namespace {

struct Destination {
    std::unique_ptr<platform::OutputFile> file;  // null for Count Only
    std::string reason;                          // why it did not open
};

Destination openDestination(const OutputSettings& settings) {
    Destination destination;
    const OutputTarget target = outputTarget(settings.outputTo);
    if (target == OutputTarget::CountOnly) return destination;
    const std::string name =
        target == OutputTarget::Printer ? printerDevice(settings.printerPort) : settings.outputFileName;
    const platform::OutputMode mode =
        target == OutputTarget::FileAppend ? platform::OutputMode::Append : platform::OutputMode::Replace;
    destination.file = platform::OutputFile::open(name, mode, destination.reason);
    return destination;
}

// Starts the source the input names. Counting only, nothing but the count
// is needed, which a names-only search delivers fastest.
RecordSource* startInput(OutputInput input, const OutputSources& sources, const ListingRecord& currentQuery,
                         bool countOnly) {
    if (input == OutputInput::Tagged) {
        if (sources.tagged != nullptr) sources.tagged->start(nullptr, SearchKind::Search);
        return sources.tagged;
    }
    if (sources.current != nullptr)
        sources.current->start(&currentQuery, countOnly ? SearchKind::SearchNamesOnly : SearchKind::Search);
    return sources.current;
}

// Count Only of the search's listings: each database by its fastest way,
// the members of a merged search side by side. False when the source is
// none that ListingCount can count (the caller then counts what it
// delivers).
bool fastCount(const OutputSources& sources, const ListingRecord& currentQuery, PassOutcome& outcome) {
    if (sources.current == nullptr) return false;
    ListingCount count(*sources.current);
    if (!count.canCount()) return false;
    const CountResult counted = countWithEscape(count, currentQuery);
    outcome.listings = static_cast<std::uint32_t>(std::min<std::uint64_t>(counted.listings, UINT32_MAX));
    outcome.end = counted.end == ScanEnd::Aborted ? PassEnd::Escape : PassEnd::Finished;
    return true;
}

PassOutcome writeHighlighted(const ListingRecord& highlightedListing, ListingWriter* writer) {
    PassOutcome outcome{1, PassEnd::Finished};
    if (writer != nullptr && !writer->write(highlightedListing)) outcome.end = PassEnd::WriteFailed;
    return outcome;
}

std::string counted(const char* format, std::uint32_t count) {
    char text[48];
    std::snprintf(text, sizeof text, format, count);
    return text;
}

}  // namespace

void runOutput(Surface& screen, const OutputSettings& settings, const ListingRecord& highlightedListing,
               const ListingRecord& currentQuery, const OutputSources& sources) {
    DialogWindow dialog(screen, 24, 10, 32, 6);
    WindowSurface& window = dialog.window();
    dialog.drawPrompt("Outputting:", 8, 2);
    window.drawText("Press 'Escape' to abort", 4, 3, attr::kLabel);

    Destination destination = openDestination(settings);
    const bool countOnly = outputTarget(settings.outputTo) == OutputTarget::CountOnly;
    if (!countOnly && destination.file == nullptr) {
        showOutcome(window, "Illegal Filename Specified", 2, destination.reason);
        return;
    }

    std::unique_ptr<ListingWriter> writer;
    if (destination.file != nullptr)
        writer = std::make_unique<ListingWriter>(*destination.file, outputLayout(settings.format),
                                                 spacingLines(settings.spacing));
    const OutputInput input = outputInput(settings.inputFrom);
    PassOutcome outcome;
    if (input == OutputInput::Highlighted) {
        outcome = writeHighlighted(highlightedListing, writer.get());
    } else if (countOnly && input != OutputInput::Tagged && fastCount(sources, currentQuery, outcome)) {
        // Counted by each database's fastest way.
    } else if (RecordSource* source = startInput(input, sources, currentQuery, countOnly)) {
        RunningCount counter(window, 20, 2, RunningCount::Align::Left, 0);
        outcome = writer != nullptr ? passToFile(*source, *writer, counter) : passListings(*source, nullptr, counter);
    }

    if (destination.file == nullptr) {
        showOutcome(window, counted("Output Complete: %u", outcome.listings), 5);
        return;
    }
    bool ok = writer->flush() && outcome.end != PassEnd::WriteFailed;
    ok = destination.file->finish() && ok;
    if (ok) {
        showOutcome(window, counted("Output Complete: %u", writer->listingsWritten()), 5);
    } else {
        showOutcome(window, counted("Output Failed: %u", writer->listingsWritten()), 5, destination.file->reason());
    }
}

}  // namespace vx
