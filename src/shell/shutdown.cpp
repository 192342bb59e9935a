#include "shell/shutdown.h"

#include <cstdio>
#include <cstdlib>

#include "base/fatal.h"
#include "base/logical_names.h"
#include "base/platform/console.h"
#include "shell/main_screen.h"

namespace vx {

void releaseSession(ShellSession& session) {
    // The current record source goes first, once the search screen has one.

    if (session.settings) {
        session.settings->setDisplayMode(session.listDisplayMode);
        session.settings.reset();
    }

    // Then the tagged entries, the database catalog and the result ring, the
    // look-up tables and the search form's fields, as they come to exist.

    closeMainScreen(session);
}

void shutdown(ShellSession& session) {
    releaseSession(session);
    exitProgram(0);
}

void exitProgram(int status) {
    // The search history is released here once it exists.
    shutdownFiles();
    std::fflush(stdout);
    // The terminal comes back from the program's screen last, so nothing
    // drawn during the shutdown is left behind on it.
    platform::installConsole(nullptr);
    runExitHooks();
    std::exit(status);
}

}  // namespace vx
