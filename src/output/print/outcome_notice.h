// The last word of a run in its window: what happened, why when it failed,
// and a wait for any key.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/surface.h"

namespace vx {

// Blanks the inside of the window, writes the message on row 2 from column
// x and, when a reason is given, the reason on the row below (cut to the
// window); then "Press any key to return" and waits for a key.
void showOutcome(Surface& window, std::string_view message, std::int32_t x, std::string_view reason = {});

}  // namespace vx
