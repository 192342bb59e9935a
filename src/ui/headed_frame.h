// The frame of a window with a heading row: the help screen's heading and
// the pick list's filter stand on row 1, under the top frame line, with a
// separator row below them that closes the heading off from what follows.
// Both draw the frame again when what they show changes; the help screen
// then blanks the inside as well, the pick list keeps it (its filter and
// list rows redraw themselves).
#pragma once

#include <cstdint>

#include "ui/surface.h"

namespace vx {

inline constexpr std::int32_t kHeadingRow = 1;
inline constexpr std::int32_t kHeadingSeparatorRow = 2;

enum class FrameInside { Blanked, Kept };

// The frame over the whole window in the focus colour and the separator
// row under the heading.
void drawHeadedFrame(Surface& window, FrameInside inside);

// A separator row across the inside of the window, frame to frame.
void drawSeparatorRow(Surface& window, std::int32_t y);

}  // namespace vx
