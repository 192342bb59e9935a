// Whether a "|command" device can be started: its program is looked up the
// way the shell would look it up, so that a missing print spooler is an open
// failure rather than a pipe that breaks on the first byte.
#pragma once

#include <string>

namespace vx::platform {

// The command's first word: a path with a slash must be an executable file;
// a plain name must be an executable file in one of PATH's directories.
bool commandExists(const std::string& command);

// The first word of the command line (empty for a blank one).
std::string commandName(const std::string& command);

}  // namespace vx::platform
