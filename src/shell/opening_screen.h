// The first screen of a run: a frame, the prompt, and the text of the
// opening-screen file that sits beside the program.
#pragma once

#include <string>
#include <string_view>

#include "base/memory.h"
#include "ui/surface.h"

namespace vx {

inline constexpr std::uint32_t kOpeningLineCapacity = 100;  // 99 characters and the NUL
inline constexpr std::uint32_t kOpeningMaxLines = 400;

// The lines of the opening-screen file under the DOS program directory; a
// missing file gives none.
BudgetVector<BudgetString> readOpeningLines(std::string_view programDirectory);

// Shows the screen and waits. Esc or F10 asks whether to leave: true means
// go on to the search screen, false that the user chose to leave.
bool showOpeningScreen(Surface& screen, std::string_view programDirectory, std::string_view exitPassword);

}  // namespace vx
