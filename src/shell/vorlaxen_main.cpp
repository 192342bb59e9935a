// vorlaxen [password to exit]
#include "base/logical_names.h"
#include "base/memory.h"
#include "shell/screen_startup.h"
#include "shell/shell_session.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    using namespace vx;

    openNullOutput();
    initMemory(16000000);
    initFiles();
    parseCommandLine(argc, argv);
    writeBanner();
    pauseForBanner();

    // The screen, the opening screen, the settings, the search screen and its
    // command loop; the command loop's end leads to the shutdown.
    ShellSession session;
    session.programDirectory = programDirectory();
    session.exitPassword = exitPassword();
    runOnTerminal(session);
}
