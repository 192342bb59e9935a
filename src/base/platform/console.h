// The console: the text screen, keyboard, clock and speaker that the screen
// layer draws on and reads from.
//
// The screen is a buffer of cells, stored row by row; it plays the part of
// the PC's text video memory. The screens are laid out for 80 columns by 25
// (or 50) rows; on a terminal the buffer takes the window's size, from 80 x
// 24 up, and the screens use what a larger window gives. Drawing code writes
// cells straight into it. Nothing reaches the user until the console pushes
// the buffer out, which it does by itself whenever the program looks for a
// key or reads the clock (and on `present`), sending only the cells that
// changed since the last push.
//
// Two consoles exist: the terminal console (terminal_console.h) for the real
// program, and the headless console (headless_console.h) for tests. The
// program reaches the installed one through `console()`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "base/memory.h"
#include "base/platform/console_keys.h"

namespace vx::platform {

// One screen cell: the character (code page 437) and its attribute (bits 0-3
// foreground colour, 4-6 background colour, 7 blink). Laid out as the PC
// stores a cell in video memory, character byte first, so a row of cells can
// be copied as bytes into and out of saved screen blocks.
struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;

    bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 2, "a cell is two bytes, as in video memory");

enum class CursorShape : int {
    Hidden = 0,
    Underline = 1,  // the normal text cursor
    Block = 2,
};

// The width the screens are laid out for, and the least a terminal must give.
inline constexpr int kScreenColumns = 80;
inline constexpr int kNormalRows = 25;
inline constexpr int kTallRows = 50;
// The smallest window the screens work in: 80 x 24 is the default window of
// most terminals, and what 80 x 25 becomes under a status line.
inline constexpr int kLeastRows = 24;

class Console : public Budgeted {
public:
    virtual ~Console() = default;

    // --- Video memory -----------------------------------------------------

    // 80 or more.
    virtual int columns() const = 0;
    // 24 or more: on a terminal the window's height, on a headless console
    // as it was made; after `toggleRows` 25 or 50.
    virtual int rows() const = 0;
    // rows() * columns() cells, row by row. The span stays valid until the
    // next `toggleRows` or `adoptWindowSize`.
    virtual std::span<Cell> cells() = 0;

    // When the window's size changed since the buffer last took it, the
    // buffer takes the new size (blanked, as by `toggleRows`) and the
    // answer is true; the caller then lays its screen out again. Until it
    // is called the terminal keeps showing the buffer as it is (cut at the
    // window's edges), so a dialog that is open while the window changes
    // stays in view. A window too small for any screen is never taken.
    virtual bool adoptWindowSize() = 0;

    // Whether the row count can be switched now: on a terminal, from 25 to
    // 50 when it has at least 50 rows and from 50 back to 25 always; on a
    // headless console as it was made.
    virtual bool canToggleRows() const = 0;
    // Switches between 25 and 50 rows when `canToggleRows`, else does
    // nothing. Like setting a text mode, it blanks the buffer (spaces in
    // attribute 0x07); callers save and restore what they want to keep.
    // Returns the row count afterwards.
    virtual int toggleRows() = 0;

    // --- Cursor -----------------------------------------------------------

    // 0-based column x and row y on the screen.
    virtual void setCursorPosition(int x, int y) = 0;
    virtual void setCursorShape(CursorShape shape) = 0;

    // --- Keyboard ---------------------------------------------------------
    //
    // Key codes are 16 bits: an ordinary key is its code page 437 character
    // (1-255) with high byte 0; an extended key is its PC scan code times 256
    // (F1 is 0x3B00). 0 means "no key". console_keys.h names them.

    // Non-waiting check. When nothing is waiting it idles briefly (10 ms on a
    // terminal, 40 ms once nothing has happened for a while; a key ends the
    // idle at once), so that a loop polling it does not spin a processor
    // core. Not for per-candidate checks: use escapeWaiting there.
    virtual bool keyWaiting() = 0;
    // With wait false: the next key, or 0 when none is waiting (after the
    // same short idle as keyWaiting, for the same reason).
    // With wait true: blocks (sleeping, not spinning) until a key arrives.
    virtual KeyCode readKey(bool wait) = 0;
    // Puts the text on the terminal's clipboard (OSC 52), where the
    // terminal allows it; elsewhere nothing happens.
    virtual void copyToClipboard(std::string_view text) { (void)text; }
    // Whether the key readKey gave last was a character of pasted text
    // (bracketed paste): fields take it as typed; commands ignore it.
    virtual bool lastKeyPasted() const { return false; }
    // Whether the program takes the mouse: the wheel then comes as Up and
    // Down (a few lines a notch), a left click as kMouseClick and a second
    // click on the same cell soon after as Enter. Taking it leaves the
    // terminal's own selection to Shift and the mouse.
    virtual void takeMouse(bool take) { (void)take; }
    // The cell (0-based column, row) of the kMouseClick readKey gave last.
    struct MouseCell {
        int x = -1;
        int y = -1;
    };
    virtual MouseCell lastClick() const { return {}; }
    // The check a long scan makes before every candidate: it must cost next
    // to nothing, so it looks at the keyboard only every few milliseconds
    // and never sleeps. A waiting key is consumed; true when it was Escape.
    virtual bool escapeWaiting() = 0;

    // --- Clock and speaker ------------------------------------------------

    // Hundredths of a second since the program started, monotonic. Reading
    // it also pushes the screen (at most once per hundredth, so that a loop
    // reading it per listing stays fast). A loop that only waits for the
    // value to change is put to sleep until the next hundredth instead of
    // spinning.
    virtual std::uint32_t hundredths() = 0;

    // Sounds the speaker at the frequency until `silence`; below 19 Hz it
    // is silent.
    virtual void sound(unsigned hertz) = 0;
    virtual void silence() = 0;

    // --- Terminal ---------------------------------------------------------

    // Pushes the changed cells and the cursor out now.
    virtual void present() = 0;
    // Gives the terminal back as it was before the console took it over.
    // Safe to call more than once; the console is unusable afterwards.
    virtual void restore() = 0;

    // While the window is smaller than 80 x 24 the terminal shows only the
    // request to enlarge it and takes no keys but F10 and Alt-Q, which
    // call this (nothing else could be answered blind). It may leave the
    // program; when it returns, leaving needs what only the full screen
    // can ask (the exit password), and the request says so.
    void setLeaveWhileTooSmall(std::function<void()> leave) { leaveWhileTooSmall_ = std::move(leave); }

protected:
    std::function<void()> leaveWhileTooSmall_;
};

// The installed console. Until one is installed, a headless 80 x 25 console
// with no keys stands in, so code that never installs one still runs.
Console& console();

// Makes `replacement` the current console. The previous one is restored and
// destroyed. Passing null goes back to the stand-in.
void installConsole(std::unique_ptr<Console> replacement);

// The scan's Escape check on the current console (fits vx::setEscapeCheck).
bool escapeWaiting();

}  // namespace vx::platform
