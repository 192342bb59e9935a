#include "shell/shutdown.h"

#include "shell/main_screen.h"
#include "shell/startup.h"

namespace vx {

void releaseSession(ShellSession& session) {
    session.currentSource.reset();

    if (session.settings) {
        session.settings->setDisplayMode(session.listDisplayMode);
        session.settings.reset();
    }

    session.tags.reset();
    session.catalog.reset();
    session.ring.reset();
    session.lookupTables = {};
    // The form's fields go before the windows they are drawn in.
    session.form.reset();

    closeMainScreen(session);
}

void shutdown(ShellSession& session) {
    releaseSession(session);
    exitProgram(0);
}

}  // namespace vx
