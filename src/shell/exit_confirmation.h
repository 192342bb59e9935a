// The question asked before the program ends: a yes/no question, or the
// exit password when one was given on the command line.
#pragma once

#include <string_view>

#include "ui/surface.h"

namespace vx {

// True when the user confirmed leaving. The screen under the question is
// put back either way. exitPassword is empty or upper-cased.
bool confirmExit(Surface& screen, std::string_view exitPassword);

}  // namespace vx
