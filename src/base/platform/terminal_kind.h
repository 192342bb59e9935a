// Whether the kind of terminal TERM names can show the full screen,
// asked of the terminal database before the screen is taken over.
#pragma once

#include <string>

namespace vx::platform {

// Why a terminal of this kind (the value of TERM, null when unset) cannot
// show the screen, as one line "vorlaxen: ..." without its newline; empty
// when it can.
std::string terminalKindProblem(const char* term);

}  // namespace vx::platform
