// Alt-F9 in a window that cannot show both 25 and 50 rows: the screen has
// the window's height, and the panel says so.
#pragma once

#include "ui/surface.h"

namespace vx {

// The message, in the panel, until the panel is drawn over.
void showWindowSetsHeight(Surface& panel);

}  // namespace vx
