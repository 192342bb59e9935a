#include "ui/screen_surface.h"

#include <algorithm>

namespace vx {

ScreenSurface::ScreenSurface(platform::Console& console)
    : Surface(static_cast<std::uint32_t>(console.columns()), static_cast<std::uint32_t>(console.rows())),
      console_(console),
      rowsAtStart_(height_) {
    savedScreen_ = saveRect(0, 0, kFullSize, kFullSize);
    setCursorPos(0, 0);
    setCursorShape(CursorShape::Hidden);
    clear(attr::kBlack);
}

ScreenSurface::~ScreenSurface() {
    if (rowsToggled_) toggleRows();
    setCursorPos(0, static_cast<std::int32_t>(height_) - 1);
    setCursorShape(CursorShape::Underline);
    restoreRect(std::move(savedScreen_), 0, 0);
    console_.present();
}

platform::Cell* ScreenSurface::cellAt(std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= width_ || static_cast<std::uint32_t>(y) >= height_)
        return nullptr;
    return &console_.cells()[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)];
}

void ScreenSurface::writeCells(const char* characters, std::uint32_t length, std::int32_t x, std::int32_t y,
                               Attribute attribute) {
    for (std::uint32_t i = 0; i < length; ++i) {
        std::int64_t column = static_cast<std::int64_t>(x) + i;
        if (column >= static_cast<std::int64_t>(width_)) break;
        if (platform::Cell* cell = cellAt(static_cast<std::int32_t>(column), y))
            *cell = platform::Cell{static_cast<std::uint8_t>(characters[i]), attribute};
    }
}

void ScreenSurface::setCursorPos(std::int32_t x, std::int32_t y) {
    if (x == cursorX_ && y == cursorY_) return;
    console_.setCursorPosition(x, y);
    cursorX_ = x;
    cursorY_ = y;
}

void ScreenSurface::setCursorShape(CursorShape shape) {
    // A number cast to a shape that is none of the three changes nothing.
    switch (shape) {
    case CursorShape::Hidden:
    case CursorShape::Underline:
    case CursorShape::Block: console_.setCursorShape(shape); break;
    }
}

SavedBlock ScreenSurface::saveRect(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) {
    w = std::min(w, width_);
    h = std::min(h, height_);
    SavedBlock block(w, h);
    for (std::uint32_t row = 0; row < h; ++row) {
        unsigned char* out = block.row(row);
        for (std::uint32_t column = 0; column < w; ++column, out += 2) {
            const platform::Cell* cell =
                cellAt(x + static_cast<std::int32_t>(column), y + static_cast<std::int32_t>(row));
            platform::Cell value = cell ? *cell : platform::Cell{' ', attr::kBlack};
            out[0] = value.character;
            out[1] = value.attribute;
        }
    }
    return block;
}

void ScreenSurface::restoreRect(SavedBlock block, std::int32_t x, std::int32_t y) {
    for (std::uint32_t row = 0; row < block.height(); ++row) {
        const unsigned char* in = block.row(row);
        for (std::uint32_t column = 0; column < block.width(); ++column, in += 2) {
            if (platform::Cell* cell =
                    cellAt(x + static_cast<std::int32_t>(column), y + static_cast<std::int32_t>(row)))
                *cell = platform::Cell{in[0], in[1]};
        }
    }
    // The block is released as it goes out of scope.
}

void ScreenSurface::toggleRows() {
    setCursorPos(0, 0);
    setCursorShape(CursorShape::Hidden);
    if (!canChangeRows()) return;
    SavedBlock screen = saveRect(0, 0, kFullSize, kFullSize);
    height_ = static_cast<std::uint32_t>(console_.toggleRows());
    rowsToggled_ = !rowsToggled_;
    restoreRect(std::move(screen), 0, 0);
}

bool ScreenSurface::fitToWindow() {
    if (!console_.adoptWindowSize()) return false;
    width_ = static_cast<std::uint32_t>(console_.columns());
    height_ = static_cast<std::uint32_t>(console_.rows());
    rowsToggled_ = false;
    cursorX_ = cursorY_ = -1;
    return true;
}

}  // namespace vx
