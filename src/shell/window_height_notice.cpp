#include "shell/window_height_notice.h"

namespace vx {

void showWindowSetsHeight(Surface& panel) {
    panel.drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    panel.drawText("The window sets the screen's height:", 2, 2, attr::kNotice);
    panel.drawText("make it taller or shorter for more", 2, 3, attr::kNotice);
    panel.drawText("or fewer list lines. Alt-F9 switches", 2, 4, attr::kNotice);
    panel.drawText("between 25 and 50 rows only in a", 2, 5, attr::kNotice);
    panel.drawText("window of 50 rows.", 2, 6, attr::kNotice);
}

}  // namespace vx
