#include "output/print/outcome_notice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/attributes.h"
#include "ui/dialog.h"
#include "ui/keyboard.h"
#include "ui/wrapped_text.h"

namespace vx {
namespace {

constexpr std::int32_t kReasonX = 2;

void drawLine(Surface& window, std::string_view text, std::int32_t x, std::int32_t y, Attribute attribute) {
    const std::uint32_t room =
        window.width() > static_cast<std::uint32_t>(x) + 1 ? window.width() - static_cast<std::uint32_t>(x) - 1 : 0;
    std::string line(text.substr(0, room));
    window.drawText(line.c_str(), x, y, attribute);
}

// The message, the reason's lines (as many as the window has rows for) and
// the prompt; then the wait for a key.
void showLines(Surface& window, std::string_view message, std::int32_t x, const std::vector<std::string>& lines) {
    window.drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    drawLine(window, message, x, 2, attr::kHeading);
    std::int32_t row = 3;
    const auto lastReasonRow = static_cast<std::int32_t>(window.height()) - 3;
    for (const std::string& line : lines) {
        if (row > lastReasonRow && row > 3) break;
        drawLine(window, line, kReasonX, row++, attr::kLabel);
    }
    window.drawText("Press any key to return", 4, row, attr::kLabel);
    readKey(true);
}

}  // namespace

void showOutcome(Surface& window, std::string_view message, std::int32_t x, std::string_view reason) {
    const std::size_t room = window.width() > kReasonX + 1 ? window.width() - kReasonX - 1 : 0;
    const std::vector<std::string> lines = wrapWords(reason, room);
    // A reason longer than its row gets a taller window over the first, as
    // many rows as it needs (as the screen has), so none of it is cut.
    auto* placed = dynamic_cast<WindowSurface*>(&window);
    if (lines.size() > 1 && placed != nullptr) {
        const std::uint32_t below = placed->parent().height() > static_cast<std::uint32_t>(placed->top())
                                        ? placed->parent().height() - static_cast<std::uint32_t>(placed->top())
                                        : 0;
        const auto wanted = static_cast<std::uint32_t>(window.height() + lines.size() - 1);
        DialogWindow taller(placed->parent(), placed->left(), placed->top(), window.width(), std::min(wanted, below));
        showLines(taller.window(), message, x, lines);
        return;
    }
    showLines(window, message, x, lines);
}

}  // namespace vx
