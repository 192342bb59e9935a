// The way every dialog opens and closes: a window over the screen, the cells
// under it saved, a box drawn over the whole window; on closing the cells
// are put back, leaving the screen as it was. A dialog declares its fields
// after its DialogWindow, so they are gone before the screen is restored.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/surface.h"

namespace vx {

class DialogWindow {
public:
    DialogWindow(Surface& screen, std::int32_t left, std::int32_t top, std::uint32_t width, std::uint32_t height);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    WindowSurface& window() { return *window_; }

    // A prompt or title line in the heading colour.
    void drawPrompt(const char* text, std::int32_t x, std::int32_t y);
    // A separator row from column 1 over the inside of the box.
    void drawSeparator(std::int32_t y);
    // A one-row window of the dialog to hold a field.
    std::unique_ptr<WindowSurface> fieldWindow(std::int32_t x, std::int32_t y, std::uint32_t width);

private:
    std::unique_ptr<WindowSurface> window_;
    SavedBlock under_;
};

}  // namespace vx
