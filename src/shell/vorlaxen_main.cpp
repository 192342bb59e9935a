// vorlaxen [OPTION]... [password to exit]
#include "base/logical_names.h"
#include "base/memory.h"
#include "shell/lookup_services.h"
#include "shell/lookup_tables.h"
#include "shell/screen_startup.h"
#include "shell/search_history.h"
#include "shell/shell_session.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    using namespace vx;

    // --help and --version, and a usage error, are told before standard
    // output goes to the null device.
    if (std::optional<int> status = answerCommandLine(argc, argv)) return *status;
    openNullOutput();
    initMemory(16000000);
    initFiles();
    resetSearchHistory();
    parseCommandLine(argc, argv);
    writeBanner();

    ShellSession session;
    session.programDirectory = programDirectory();
    session.exitPassword = exitPassword();
    session.databasePlace = programOptions().databasePlace;
    session.showOpening = !programOptions().noOpening;
    session.useMouse = !programOptions().noMouse;
    // Before the screen is taken over, so a slow disk shows as a longer
    // banner rather than a blank screen.
    session.lookupTables = loadLookupTables(session.programDirectory);
    installLookupServices(screenServices(), session.lookupTables, session.programDirectory);
    if (session.showOpening) pauseForBanner();

    // The screen, the opening screen, the settings, the search screen and its
    // command loop; the command loop's end leads to the shutdown.
    runOnTerminal(session);
}
