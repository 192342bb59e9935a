// How a run ends: the shutdown after the search screen, and the one way out
// of the process that every ending takes.
#pragma once

#include "shell/shell_session.h"

namespace vx {

// Releases what the start-up and the search screen made, in reverse: the
// display mode is saved with the settings, and the screen is given back as
// it was before the program started.
void releaseSession(ShellSession& session);

// releaseSession, then exitProgram(0).
[[noreturn]] void shutdown(ShellSession& session);

// Gives back the file layer, the null output and the terminal, then ends the
// process with the status.
[[noreturn]] void exitProgram(int status);

}  // namespace vx
