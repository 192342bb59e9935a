// The start-up from the moment the program takes the screen over: the main
// screen, the opening screen, the settings and the empty search screen.
#pragma once

#include "base/platform/console.h"
#include "shell/shell_session.h"

namespace vx {

// Creates the main screen and shows the opening screen. False when the user
// left there; the screen has then been given back already.
bool openScreens(ShellSession& session, platform::Console& console);

// Loads the settings, takes the list display mode from them and draws the
// empty search screen.
void prepareSearchScreen(ShellSession& session);

// Waits on the empty search screen until the user confirms leaving with F10.
// It stands in for the search screen's command loop until that exists.
void waitForExitRequest(ShellSession& session);

// Everything from taking the screen over to the end of the process, on the
// real terminal. Never returns. Without a terminal it says so on standard
// error and ends with status 1.
[[noreturn]] void runOnTerminal(ShellSession& session);

}  // namespace vx
