// Everything the shell owns from the moment it takes the screen over until
// the shutdown gives it back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "output/settings/program_settings.h"
#include "output/tag_set.h"
#include "search/catalog/database_catalog.h"
#include "search/record_source.h"
#include "shell/lookup_tables.h"
#include "shell/result_ring.h"
#include "shell/search_form.h"
#include "ui/screen_surface.h"

namespace vx {

struct ShellSession {
    // From the command line: the DOS directory of the program (with its
    // trailing backslash) and the exit password (empty or upper-cased).
    std::string programDirectory;
    std::string exitPassword;
    // --db: the catalog file or folder to offer instead of the drives'.
    std::string databasePlace;
    bool showOpening = true;  // --no-opening turns it off
    bool useMouse = true;     // --no-mouse turns it off

    std::unique_ptr<ScreenSurface> screen;
    std::unique_ptr<WindowSurface> formWindow;
    std::unique_ptr<WindowSurface> panelWindow;  // record view and notices
    std::unique_ptr<WindowSurface> listWindow;

    // The pick lists' tables, loaded before the screen is taken over.
    LookupTables lookupTables;

    std::unique_ptr<ProgramSettings> settings;
    std::uint8_t listDisplayMode = 0;  // 0 to 4

    // Made once the settings are read, for the search screen.
    std::unique_ptr<SearchForm> form;
    std::unique_ptr<ResultRing> ring;
    std::unique_ptr<TagSet> tags;
    std::unique_ptr<DatabaseCatalog> catalog;
    // The database (or merged search) chosen on the selection screen.
    std::unique_ptr<RecordSource> currentSource;
};

}  // namespace vx
