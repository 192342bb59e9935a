// A console without a terminal, for tests: the screen is a cell buffer the
// test can read, keys come from a script the test fills, and the clock moves
// only as the test (or the clock step) moves it. The whole program can run on
// it in-process.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform/console.h"

namespace vx::platform {

class HeadlessConsole : public Console {
public:
    // rows is 24 or more (25 and 50 are the designed heights); toggleable
    // says whether `toggleRows` switches between 25 and 50 rows; columns is
    // 80 or more.
    explicit HeadlessConsole(int rows = kNormalRows, bool toggleable = true, int columns = kScreenColumns);

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    std::span<Cell> cells() override { return cells_; }
    // As when the user resizes the window: the buffer takes the size at the
    // next `adoptWindowSize`.
    void resizeWindow(int columns, int rows);
    bool adoptWindowSize() override;
    bool canToggleRows() const override { return toggleable_; }
    // As when a terminal is resized: whether 50 rows fit from now on.
    void setToggleable(bool toggleable) { toggleable_ = toggleable; }
    int toggleRows() override;

    void setCursorPosition(int x, int y) override;
    void setCursorShape(CursorShape shape) override { cursorShape_ = shape; }

    bool keyWaiting() override;
    KeyCode readKey(bool wait) override;
    bool escapeWaiting() override;

    std::uint32_t hundredths() override;
    void sound(unsigned hertz) override { frequency_ = hertz < 19 ? 0 : hertz; }
    void silence() override { frequency_ = 0; }

    void present() override { ++presentCount_; }
    void copyToClipboard(std::string_view text) override { clipboard_ = text; }
    // What the program last put on the clipboard.
    const std::string& clipboard() const { return clipboard_; }
    void restore() override { restored_ = true; }

    // --- Script -----------------------------------------------------------

    void pushKey(KeyCode key) { keys_.push_back(key); }
    void pushKeys(std::initializer_list<KeyCode> keys);
    // Each character of the text as an ordinary key.
    void typeText(std::string_view text);
    std::size_t keysLeft() const { return keys_.size(); }

    // Called when the program waits for a key and the script is empty; it
    // may look at the screen and push more keys. When the script is still
    // empty afterwards the run cannot go on and ends as a fatal exit.
    void whenWaiting(std::function<void(HeadlessConsole&)> handler) { whenWaiting_ = std::move(handler); }

    // --- Clock ------------------------------------------------------------

    void advanceClock(std::uint32_t hundredthsToAdd) { clock_ += hundredthsToAdd; }
    // Every read of the clock moves it on by this much afterwards (1 at
    // first, so the program's waits for the clock to change come to an end;
    // 0 freezes the clock).
    void setClockStep(std::uint32_t step) { clockStep_ = step; }

    // --- What the program left ---------------------------------------------

    Cell cell(int x, int y) const { return cells_[static_cast<std::size_t>(y * columns_ + x)]; }
    // The characters of one row, exactly columns() of them.
    std::string rowText(int y) const;
    // Where text first appears on the screen, as (x, y); (-1, -1) when not.
    std::pair<int, int> find(std::string_view text) const;
    int cursorX() const { return cursorX_; }
    int cursorY() const { return cursorY_; }
    CursorShape cursorShape() const { return cursorShape_; }
    unsigned frequency() const { return frequency_; }
    int presentCount() const { return presentCount_; }
    bool restored() const { return restored_; }

private:
    void blank();

    int rows_;
    int columns_;
    bool toggleable_;
    int windowRows_;
    int windowColumns_;
    std::vector<Cell> cells_;  // stands for video memory: not the program's own allocation
    std::deque<KeyCode> keys_;
    std::function<void(HeadlessConsole&)> whenWaiting_;
    std::uint32_t clock_ = 0;
    std::uint32_t clockStep_ = 1;
    int cursorX_ = 0;
    int cursorY_ = 0;
    CursorShape cursorShape_ = CursorShape::Underline;
    unsigned frequency_ = 0;
    int presentCount_ = 0;
    bool restored_ = false;
    std::string clipboard_;
};

}  // namespace vx::platform
