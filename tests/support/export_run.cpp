// Exports every listing of a database once through the program's print and
// export run, on a headless console, and prints what the screen showed when
// the run waited for its last key (its outcome notice); for the
// fault-injection test of exports.
//
//   vx-export DATABASE_BASE FILE create|append     (host paths)
#include <cstdio>
#include <string>

#include "base/logical_names.h"
#include "base/memory.h"
#include "base/platform/drives.h"
#include "base/platform/headless_console.h"
#include "output/print/output_choices.h"
#include "output/print/output_run.h"
#include "search/formats/open_database.h"
#include "ui/screen_surface.h"

int main(int argc, char** argv) {
    using namespace vx;
    if (argc != 4) return 2;
    initMemory(64u * 1024u * 1024u);
    initFiles();
    auto made = std::make_unique<platform::HeadlessConsole>(25, false);
    platform::HeadlessConsole& console = *made;
    platform::installConsole(std::move(made));
    std::string shown;
    console.whenWaiting([&](platform::HeadlessConsole& c) {
        if (shown.empty()) {
            for (int row = 0; row < c.rows(); ++row) shown += c.rowText(row) + "\n";
        }
        c.pushKey(key::kEscape);
    });

    std::string problem;
    std::unique_ptr<RecordSource> database = openDatabase(2, platform::dosPathOfHost(argv[1]), &problem);
    if (!database) {
        std::printf("cannot open the database: %s\n", problem.c_str());
        return 2;
    }
    OutputSettings settings;
    std::snprintf(settings.outputFileName, sizeof settings.outputFileName, "%s",
                  platform::dosPathOfHost(argv[2]).c_str());
    settings.outputTo = static_cast<std::uint8_t>(std::string(argv[3]) == "append" ? OutputTarget::FileAppend
                                                                                   : OutputTarget::FileCreate);
    settings.inputFrom = static_cast<std::uint8_t>(OutputInput::AllMatching);
    settings.format = static_cast<std::uint8_t>(OutputLayout::DelimitedAscii);
    ListingRecord highlighted;
    highlighted.clear();
    ListingRecord query;
    query.clear();
    {
        ScreenSurface screen(console);
        runOutput(screen, settings, highlighted, query, OutputSources{database.get(), nullptr});
    }
    std::fputs(shown.c_str(), stdout);
    platform::installConsole(nullptr);
    return 0;
}
