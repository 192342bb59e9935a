#include "ui/surface.h"

#include <algorithm>
#include <cstring>

namespace vx {

namespace {

// Rows and runs are built in a buffer of this many characters: the widest
// window a frame is drawn across.
constexpr std::uint32_t kRowBuffer = 1024;

}  // namespace

void Surface::drawBorder(Attribute attribute, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                         bool blankInside) {
    w = std::min({w, width_, kRowBuffer});
    h = std::min(h, height_);
    if (w < 2 || h < 2) return;  // no frame fits

    char row[kRowBuffer];
    const std::int32_t bottom = y + static_cast<std::int32_t>(h) - 1;
    const std::int32_t right = x + static_cast<std::int32_t>(w) - 1;

    row[0] = row[w - 1] = glyph::kSide;
    std::memset(row + 1, glyph::kTop, w - 2);
    writeCells(row, w, x, y, attribute);
    std::memset(row + 1, glyph::kBottom, w - 2);
    writeCells(row, w, x, bottom, attribute);

    std::memset(row + 1, ' ', w - 2);
    for (std::int32_t line = y + 1; line < bottom; ++line) {
        if (blankInside) {
            writeCells(row, w, x, line, attribute);
        } else {
            writeCells(row, 1, x, line, attribute);
            writeCells(row, 1, right, line, attribute);
        }
    }
}

void Surface::drawBox(Attribute attribute, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) {
    drawBorder(attribute, x, y, w, h, true);
}

void Surface::drawFrame(Attribute attribute, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) {
    drawBorder(attribute, x, y, w, h, false);
}

void Surface::clear(Attribute attribute) {
    for (std::uint32_t line = 0; line < height_; ++line)
        fillRow(' ', 0, static_cast<std::int32_t>(line), width_, attribute);
}

void Surface::fillRow(char character, std::int32_t x, std::int32_t y, std::uint32_t count, Attribute attribute) {
    char run[kRowBuffer];
    count = std::min(count, kRowBuffer);
    std::memset(run, character, count);
    writeCells(run, count, x, y, attribute);
}

void Surface::fillColumn(char character, std::int32_t x, std::int32_t y, std::uint32_t count, Attribute attribute) {
    for (std::uint32_t i = 0; i < count; ++i) writeCells(&character, 1, x, y + static_cast<std::int32_t>(i), attribute);
}

void Surface::drawText(const char* text, std::int32_t x, std::int32_t y, Attribute attribute) {
    writeCells(text, static_cast<std::uint32_t>(std::strlen(text)), x, y, attribute);
}

void WindowSurface::writeCells(const char* characters, std::uint32_t length, std::int32_t x, std::int32_t y,
                               Attribute attribute) {
    parent_.writeCells(characters, length, x + left_, y + top_, attribute);
}

void WindowSurface::setCursorPos(std::int32_t x, std::int32_t y) { parent_.setCursorPos(x + left_, y + top_); }

void WindowSurface::setCursorShape(CursorShape shape) { parent_.setCursorShape(shape); }

SavedBlock WindowSurface::saveRect(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) {
    return parent_.saveRect(x + left_, y + top_, std::min(w, width_), std::min(h, height_));
}

void WindowSurface::restoreRect(SavedBlock block, std::int32_t x, std::int32_t y) {
    parent_.restoreRect(std::move(block), x + left_, y + top_);
}

}  // namespace vx
