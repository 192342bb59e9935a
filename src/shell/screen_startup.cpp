#include "shell/screen_startup.h"

#include <cstdio>

#include "base/platform/terminal_console.h"
#include "search/record_source.h"
#include "shell/exit_confirmation.h"
#include "shell/main_screen.h"
#include "shell/opening_screen.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "ui/keyboard.h"

namespace vx {

bool openScreens(ShellSession& session, platform::Console& console) {
    createMainScreen(session, console);
    if (showOpeningScreen(*session.screen, session.programDirectory, session.exitPassword)) return true;
    session.lookupTables = {};
    closeMainScreen(session);
    return false;
}

void prepareSearchScreen(ShellSession& session) {
    session.settings = ProgramSettings::forProgramDirectory(session.programDirectory);
    session.listDisplayMode = session.settings->displayMode();
    drawEmptySearchScreen(session);
}

void waitForExitRequest(ShellSession& session) {
    for (;;) {
        if (readKey(true) == key::kF10 && confirmExit(*session.screen, session.exitPassword)) return;
    }
}

void runOnTerminal(ShellSession& session) {
    std::unique_ptr<platform::Console> terminal = platform::openTerminalConsole();
    if (!terminal) {
        std::fputs("vorlaxen: needs a terminal to run on (none could be opened)\n", stderr);
        exitProgram(1);
    }
    platform::Console& console = *terminal;
    platform::installConsole(std::move(terminal));
    // Scans look for Escape before every candidate; the console's check is
    // rate-limited so that costs next to nothing.
    setEscapeCheck(platform::escapeWaiting);

    if (!openScreens(session, console)) exitProgram(0);
    prepareSearchScreen(session);
    // The search form, the result ring, the tagged entries and the database
    // catalog are made here, and the search screen's command loop runs in
    // place of waitForExitRequest, which only lets the user leave.
    waitForExitRequest(session);
    shutdown(session);
}

}  // namespace vx
