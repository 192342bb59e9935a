#include "shell/screen_startup.h"

#include <cstdio>

#include "base/fatal.h"
#include "base/logical_names.h"
#include "base/platform/terminal_console.h"
#include "search/record_source.h"
#include "shell/main_screen.h"
#include "shell/opening_screen.h"
#include "shell/output_services.h"
#include "shell/search_screen.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "ui/context_help.h"

namespace vx {

bool openScreens(ShellSession& session, platform::Console& console) {
    createMainScreen(session, console);
    // Read first: they say whether the opening screen comes.
    session.settings = ProgramSettings::forProgramDirectory(session.programDirectory, programInstalled());
    if (!session.showOpening || !session.settings->showOpening()) return true;
    if (showOpeningScreen(*session.screen, session.programDirectory, session.exitPassword)) return true;
    session.lookupTables = {};
    session.settings.reset();  // left unsaved
    closeMainScreen(session);
    return false;
}

void prepareSearchScreen(ShellSession& session) {
    if (!session.settings)
        session.settings = ProgramSettings::forProgramDirectory(session.programDirectory, programInstalled());
    session.listDisplayMode = session.settings->displayMode();
    // Settings item 15 and --no-mouse leave the mouse, and with it the
    // terminal's own selection, to the terminal.
    platform::console().takeMouse(session.useMouse && session.settings->useMouse());
    drawEmptySearchScreen(session);
}

void createSearchParts(ShellSession& session) {
    session.form = std::make_unique<SearchForm>(*session.formWindow);
    const std::uint32_t listHeight = session.listWindow->height();
    session.ring = std::make_unique<ResultRing>(listHeight > 2 ? listHeight - 2 : 0);
    session.tags = std::make_unique<TagSet>();
    session.catalog = std::make_unique<DatabaseCatalog>();
    if (!session.databasePlace.empty()) session.catalog->useOnly(session.databasePlace);
    // A first run after an install finds no database of its own: the demo
    // databases among the data files are offered then.
    session.catalog->offerWhenNoneFound(session.programDirectory + "demo\\");
}

std::string noDatabaseAtPlaceMessage(std::string_view place) {
    return "vorlaxen: no listing database (*.zkt catalog file) could be read at " + std::string(place) + " (--db)\n";
}

std::string noDatabaseMessage(std::string_view drivesSearched) {
    std::string message = "vorlaxen: no listing database (*.zkt catalog file) was found on the drives searched (";
    for (std::size_t i = 0; i < drivesSearched.size(); ++i) {
        if (i > 0) message += ' ';
        message += drivesSearched[i];
    }
    message +=
        "); map a drive to the folder that holds one with VORLAXEN_DRIVES, choose the drives with "
        "USEDRIVE, or start the program in that folder (see the README)\n";
    return message;
}

void runOnTerminal(ShellSession& session) {
    std::string whyNot;
    std::unique_ptr<platform::Console> terminal = platform::openTerminalConsole(&whyNot);
    if (!terminal) {
        std::fputs((whyNot + "\n").c_str(), stderr);
        exitProgram(1);
    }
    platform::Console& console = *terminal;
    platform::installConsole(std::move(terminal));
    // F10 in a window too small for the screen: nothing there can be
    // answered, so without an exit password it leaves at once, as a
    // confirmed F10 would; with one the user must first enlarge the window.
    console.setLeaveWhileTooSmall([&session] {
        if (session.exitPassword.empty()) shutdown(session);
    });
    // Scans look for Escape before every candidate; the console's check is
    // rate-limited so that costs next to nothing.
    setEscapeCheck(platform::escapeWaiting);

    // F1 in the dialogs, the pick lists and the opening screen.
    setHelpViewer([&session](const char* topic) { screenServices().showHelp(*session.screen, topic); });
    if (!openScreens(session, console)) exitProgram(0);
    prepareSearchScreen(session);
    createSearchParts(session);
    installOutputServices(screenServices());
    const bool noDatabase = runSearchScreen(session);
    if (!noDatabase) shutdown(session);

    // The terminal is given back first, so the line is not lost on the
    // program's screen.
    releaseSession(session);
    runExitHooks();
    const std::string message = session.databasePlace.empty() ? noDatabaseMessage(useDrives())
                                                              : noDatabaseAtPlaceMessage(session.databasePlace);
    std::fputs(message.c_str(), stderr);
    exitProgram(1);
}

}  // namespace vx
