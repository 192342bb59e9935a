#include "shell/shutdown.h"

#include "shell/main_screen.h"
#include "shell/startup.h"

namespace vx {

void releaseSession(ShellSession& session) {
    // The current record source goes first, once the search screen has one.

    if (session.settings) {
        session.settings->setDisplayMode(session.listDisplayMode);
        session.settings.reset();
    }

    // Then the tagged entries, the database catalog and the result ring, the
    // look-up tables and the search form's fields, as they come to exist.
    session.lookupTables = {};

    closeMainScreen(session);
}

void shutdown(ShellSession& session) {
    releaseSession(session);
    exitProgram(0);
}

}  // namespace vx
