// The console on a real terminal (curses, alternate screen). See console.h
// for what every console does.
#pragma once

#include <memory>
#include <string>

#include "base/platform/console.h"

namespace vx::platform {

// Takes over the process's controlling terminal (/dev/tty), whatever
// standard input and output are: standard output points at the null device
// by the time the screen is taken over. Null when there is no controlling
// terminal or it cannot show the screen; then *whyNot (when given) holds
// the one line the caller reports before it ends.
std::unique_ptr<Console> openTerminalConsole(std::string* whyNot = nullptr);

}  // namespace vx::platform
