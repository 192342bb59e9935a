#include "ui/dialog.h"

#include "ui/headed_frame.h"

namespace vx {

DialogWindow::DialogWindow(Surface& screen, std::int32_t left, std::int32_t top, std::uint32_t width,
                           std::uint32_t height)
    : window_(std::make_unique<WindowSurface>(screen, left, top, width, height)),
      under_(window_->saveRect(0, 0, kFullSize, kFullSize)) {
    window_->drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
}

DialogWindow::~DialogWindow() { window_->restoreRect(std::move(under_), 0, 0); }

void DialogWindow::drawPrompt(const char* text, std::int32_t x, std::int32_t y) {
    window_->drawText(text, x, y, attr::kHeading);
}

void DialogWindow::drawSeparator(std::int32_t y) { drawSeparatorRow(*window_, y); }

std::unique_ptr<WindowSurface> DialogWindow::fieldWindow(std::int32_t x, std::int32_t y, std::uint32_t width) {
    return std::make_unique<WindowSurface>(*window_, x, y, width, 1);
}

}  // namespace vx
