// How a run ends after the search screen. The way out of the process itself
// is exitProgram (shell/startup.h).
#pragma once

#include "shell/shell_session.h"

namespace vx {

// Releases what the start-up and the search screen made, in reverse: the
// display mode is saved with the settings, and the screen is given back as
// it was before the program started.
void releaseSession(ShellSession& session);

// releaseSession, then exitProgram(0).
[[noreturn]] void shutdown(ShellSession& session);

}  // namespace vx
