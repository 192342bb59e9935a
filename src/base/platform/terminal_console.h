// The console on a real terminal (curses, alternate screen). See console.h
// for what every console does.
#pragma once

#include <memory>

#include "base/platform/console.h"

namespace vx::platform {

// Takes over the terminal on standard input and output. Null when they are
// not a terminal that can be used; the caller reports that and ends.
std::unique_ptr<Console> openTerminalConsole();

}  // namespace vx::platform
