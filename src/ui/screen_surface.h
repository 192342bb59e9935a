// The whole text screen. Cells are written straight into the console's cell
// buffer, which stands for video memory. Creating the surface takes the
// screen over (saved, cleared to black, cursor hidden); destroying it gives
// the screen back as it was.
#pragma once

#include "base/platform/console.h"
#include "ui/surface.h"

namespace vx {

class ScreenSurface : public Surface {
public:
    // The console must outlive the surface.
    explicit ScreenSurface(platform::Console& console = platform::console());
    ~ScreenSurface() override;

    // Drawing that falls outside the screen is dropped cell by cell, and a
    // run that reaches the right edge stops there.
    void writeCells(const char* characters, std::uint32_t length, std::int32_t x, std::int32_t y,
                    Attribute attribute) override;
    // Repeating the last position costs nothing.
    void setCursorPos(std::int32_t x, std::int32_t y) override;
    void setCursorShape(CursorShape shape) override;
    // Cells of the rectangle outside the screen are saved as blanks and
    // not put back.
    SavedBlock saveRect(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) override;
    void restoreRect(SavedBlock block, std::int32_t x, std::int32_t y) override;

    // Switches between 25 rows and the most the console offers, keeping
    // what is on the screen; without that ability only the cursor is
    // hidden.
    void toggleRows();

    // Asked of the console each time rather than once at creation: a
    // terminal can be made tall enough for 50 rows while the program runs.
    bool canChangeRows() const { return console_.canToggleRows(); }
    std::uint32_t rowsAtStart() const { return rowsAtStart_; }

    // Takes the window's size when it changed (the screen is then blank
    // and the caller draws it again); false when it did not.
    bool fitToWindow();

private:
    platform::Console& console_;
    std::int32_t cursorX_ = -1;
    std::int32_t cursorY_ = -1;
    SavedBlock savedScreen_;
    std::uint32_t rowsAtStart_;
    bool rowsToggled_ = false;  // by toggleRows, and not since undone

    platform::Cell* cellAt(std::int32_t x, std::int32_t y);
};

}  // namespace vx
