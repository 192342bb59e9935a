#include "output/print/outcome_notice.h"

#include <string>

#include "ui/attributes.h"
#include "ui/keyboard.h"

namespace vx {
namespace {

constexpr std::int32_t kReasonX = 2;

void drawLine(Surface& window, std::string_view text, std::int32_t x, std::int32_t y, Attribute attribute) {
    const std::uint32_t room = window.width() > static_cast<std::uint32_t>(x) + 1
                                   ? window.width() - static_cast<std::uint32_t>(x) - 1
                                   : 0;
    std::string line(text.substr(0, room));
    window.drawText(line.c_str(), x, y, attribute);
}

}  // namespace

void showOutcome(Surface& window, std::string_view message, std::int32_t x, std::string_view reason) {
    window.drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    drawLine(window, message, x, 2, attr::kHeading);
    std::int32_t promptRow = 3;
    if (!reason.empty()) {
        drawLine(window, reason, kReasonX, 3, attr::kLabel);
        promptRow = 4;
    }
    window.drawText("Press any key to return", 4, promptRow, attr::kLabel);
    readKey(true);
}

}  // namespace vx
