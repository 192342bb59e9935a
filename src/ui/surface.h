// Surfaces: rectangles of character cells that everything on screen is
// drawn through. The base draws boxes, lines and text in terms of
// writeCells; the screen and window surfaces say how cells, the cursor and
// saved rectangles are really reached. Coordinates are columns (x) and rows
// (y) from the surface's own top-left corner.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "base/platform/console.h"
#include "ui/attributes.h"
#include "ui/saved_block.h"

namespace vx {

// The cursor shapes are the console's own.
using platform::CursorShape;

// A width or height that stands for "the whole surface".
inline constexpr std::uint32_t kFullSize = 0xFFFFFFFFu;

class Surface : public Budgeted {
public:
    Surface(std::uint32_t width, std::uint32_t height) : width_(width), height_(height) {}
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // A frame (sides 0xBA, top 0xDF, bottom 0xDC) with a blank inside; w and
    // h are cut to the surface's size, the corner is not moved.
    virtual void drawBox(Attribute attribute, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h);
    // The same frame with the inside left as it is.
    virtual void drawFrame(Attribute attribute, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h);
    virtual void clear(Attribute attribute);
    virtual void fillRow(char character, std::int32_t x, std::int32_t y, std::uint32_t count, Attribute attribute);
    virtual void fillColumn(char character, std::int32_t x, std::int32_t y, std::uint32_t count, Attribute attribute);
    virtual void drawText(const char* text, std::int32_t x, std::int32_t y, Attribute attribute);
    virtual ~Surface() = default;

    virtual void writeCells(const char* characters, std::uint32_t length, std::int32_t x, std::int32_t y,
                            Attribute attribute) = 0;
    virtual void setCursorPos(std::int32_t x, std::int32_t y) = 0;
    // CursorShape::Hidden, CursorShape::Underline or CursorShape::Block; other values do nothing.
    virtual void setCursorShape(CursorShape shape) = 0;
    // w and h are cut to the surface's size.
    virtual SavedBlock saveRect(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) = 0;
    // Puts the block back with its corner at (x, y) and gives it up.
    virtual void restoreRect(SavedBlock block, std::int32_t x, std::int32_t y) = 0;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

protected:
    std::uint32_t width_;
    std::uint32_t height_;

private:
    void drawBorder(Attribute attribute, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                    bool blankInside);
};

// A rectangle inside another surface. Every call goes to the parent with the
// window's corner added; nothing checks that the window fits its parent.
class WindowSurface : public Surface {
public:
    WindowSurface(Surface& parent, std::int32_t left, std::int32_t top, std::uint32_t width, std::uint32_t height)
        : Surface(width, height), parent_(parent), left_(left), top_(top) {}

    void writeCells(const char* characters, std::uint32_t length, std::int32_t x, std::int32_t y,
                    Attribute attribute) override;
    void setCursorPos(std::int32_t x, std::int32_t y) override;
    void setCursorShape(CursorShape shape) override;
    SavedBlock saveRect(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) override;
    void restoreRect(SavedBlock block, std::int32_t x, std::int32_t y) override;

    Surface& parent() const { return parent_; }
    std::int32_t left() const { return left_; }
    std::int32_t top() const { return top_; }

private:
    Surface& parent_;
    std::int32_t left_;
    std::int32_t top_;
};

}  // namespace vx
