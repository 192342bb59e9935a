// What the terminal shows instead of the screen while its window is too
// small for it: a short request to enlarge it that says how to leave.
#pragma once

#include <string>
#include <vector>

namespace vx::platform {

// The request's lines, each at most `width` characters where the words
// allow (a word longer than the width stands on a line of its own). Once
// F10 or Alt-Q met a run with an exit password, the last line says that
// leaving needs the full window.
std::vector<std::string> enlargeRequestLines(int width, bool passwordNeeded);

}  // namespace vx::platform
