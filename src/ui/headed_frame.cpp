/*
 * Draws the frame first and the separator second, so that blanking the inside cannot wipe the
 * separator.
 */
#include "ui/headed_frame.h"

#include "ui/attributes.h"

namespace vx {

void drawHeadedFrame(Surface& window, FrameInside inside) {
    if (inside == FrameInside::Blanked)
        window.drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    else
        window.drawFrame(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    drawSeparatorRow(window, kHeadingSeparatorRow);
}

void drawSeparatorRow(Surface& window, std::int32_t y) {
    // A window 80 wide gets 78 cells from column 1; at 2 or less there is no inside.
    if (window.width() > 2) window.fillRow(glyph::kSeparator, 1, y, window.width() - 2, attr::kHeading);
}

}  // namespace vx
