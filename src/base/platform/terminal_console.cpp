#include "base/platform/terminal_console.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#if __has_include(<linux/kd.h>)
#include <linux/kd.h>
#endif

#include "base/fatal.h"
#include "base/platform/clock.h"
#include "base/platform/escape_look_pacer.h"
#include "base/platform/key_decoder.h"
#include "base/platform/terminal_charset.h"
#include "base/platform/terminal_colours.h"
#include "base/platform/terminal_guard.h"
#include "base/platform/terminal_input.h"
#include "base/platform/terminal_kind.h"
#include "base/platform/terminfo_keys.h"
#include "base/platform/window_request.h"

namespace vx::platform {

namespace {

using SteadyClock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// A poll that finds no key sleeps in poll(), so idle loops stay cheap: each
// wake-up costs more than a pass of the loop itself. A key ends the sleep at
// once, so the length only delays what the caller does between polls: one
// tick of the hundredths clock while something is going on (a key or a
// screen change in the last half second), longer once all is quiet.
constexpr int kBusyIdleMilliseconds = 10;
constexpr int kQuietIdleMilliseconds = 40;
constexpr auto kQuietAfter = Milliseconds(500);
// The scan's Escape check looks at the terminal at most this often.
constexpr auto kEscapeLookInterval = Milliseconds(4);
// This many reads of an unchanged clock with no key check between them mean
// the caller is waiting for the clock.
constexpr int kSpinningClockReads = 64;

// Keys the console acts on itself, wherever the program is.
constexpr KeyCode kRepaintKey = key::kCtrlL;
constexpr KeyCode kSuspendKey = key::kCtrlZ;

// Asks xterm and its kin to send Alt as an ESC prefix and to report
// modified keys such as Ctrl-Enter; and the bytes that undo both.
// And to mark pasted text (bracketed paste), so it is typed into fields
// and never taken as keys.
constexpr const char* kKeyModesOn = "\x1b[?1036h\x1b[>4;1m\x1b[?2004h";
constexpr const char* kKeyModesOff = "\x1b[?2004l\x1b[>4m\x1b[?1036l";
// Clicks and the wheel reported in the SGR form, when the mouse is taken;
// off is sent wherever the key modes go off (harmless when it was not on).
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

void setUpColourPairs(ColourDepth depth) {
    int colours = depth == ColourDepth::sixteen ? 16 : 8;
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < colours; ++foreground) {
            short pair = pairNumber(foreground, background, depth);
            if (pair != 0) {
                init_pair(pair, terminalColour(foreground), terminalColour(background));
            }
        }
    }
}

std::string terminfoString(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    // (char*)-1 is terminfo's answer for a name that is no string capability.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        return {};
    }
    return value;
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

class TerminalConsole;
TerminalConsole* active = nullptr;
void restoreActiveConsole();

class TerminalConsole final : public Console {
public:
    TerminalConsole(int fd, FILE* file, SCREEN* screen, const termios& original, bool utf8)
        : fd_(fd), file_(file), screen_(screen), original_(original), utf8_(utf8), input_(fd, utf8) {
        addTerminfoKeys(input_.decoder(), terminfoString);
        chooseColours();
        const char* term = std::getenv("TERM");
        linuxConsole_ = term != nullptr && std::string_view(term).starts_with("linux");
        if (xtermKin()) {
            writeBytes(kKeyModesOn);
        }
        armTerminalGuard(fd_, original_, restoreBytes());
        readTerminalSize();
        // The designed 80 x 25 while the window is too small for any screen.
        if (!windowTooSmall()) {
            rows_ = terminalRows_;
            columns_ = terminalColumns_;
        }
        blank();
        curs_set(0);
        active = this;
    }

    ~TerminalConsole() override { restore(); }

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    std::span<Cell> cells() override { return cells_; }
    // Only a window of exactly 50 rows can show both heights; in any other
    // the window sets the height.
    bool canToggleRows() const override { return terminalRows_ == kTallRows && columns_ == terminalColumns_; }

    int toggleRows() override {
        if (canToggleRows()) {
            rows_ = rows_ == kTallRows ? kNormalRows : kTallRows;
            shortInTallWindow_ = rows_ == kNormalRows;
            blank();
        }
        return rows_;
    }

    bool adoptWindowSize() override {
        pushScreen();  // takes a resize notice that came meanwhile
        if (windowTooSmall()) {
            return false;
        }
        if (terminalRows_ != kTallRows) {
            shortInTallWindow_ = false;
        }
        int rows = shortInTallWindow_ ? kNormalRows : terminalRows_;
        if (rows == rows_ && terminalColumns_ == columns_) {
            return false;
        }
        rows_ = rows;
        columns_ = terminalColumns_;
        blank();
        return true;
    }

    void setCursorPosition(int x, int y) override {
        cursorX_ = x;
        cursorY_ = y;
    }
    void setCursorShape(CursorShape shape) override { cursorShape_ = shape; }

    bool keyWaiting() override {
        unchangedClockReads_ = 0;
        pushScreen();
        if (!input_.hasKey()) {
            auto lastActivity = std::max(lastScreenChange_, input_.lastKeyTime());
            bool quiet = SteadyClock::now() - lastActivity >= kQuietAfter;
            readInput(quiet ? kQuietIdleMilliseconds : kBusyIdleMilliseconds);
        }
        return input_.hasKey();
    }

    bool lastKeyPasted() const override { return input_.lastKeyPasted(); }

    void takeMouse(bool take) override {
        if (!xtermKin() || take == mouse_) return;
        mouse_ = take;
        input_.setMouse(take);
        writeBytes(take ? kMouseOn : kMouseOff);
    }

    MouseCell lastClick() const override { return {input_.lastClickX(), input_.lastClickY()}; }

    // OSC 52: the terminal (tmux with set-clipboard, xterm, most others)
    // puts the text on the system clipboard; one that does not know the
    // sequence ignores it.
    void copyToClipboard(std::string_view text) override {
        static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string encoded;
        for (std::size_t i = 0; i < text.size(); i += 3) {
            std::uint32_t group = static_cast<std::uint8_t>(text[i]) << 16;
            if (i + 1 < text.size()) group |= static_cast<std::uint8_t>(text[i + 1]) << 8;
            if (i + 2 < text.size()) group |= static_cast<std::uint8_t>(text[i + 2]);
            encoded += kDigits[(group >> 18) & 63];
            encoded += kDigits[(group >> 12) & 63];
            encoded += i + 1 < text.size() ? kDigits[(group >> 6) & 63] : '=';
            encoded += i + 2 < text.size() ? kDigits[group & 63] : '=';
        }
        pushScreen();
        writeBytes("\x1b]52;c;" + encoded + "\x07");
    }

    std::uint16_t readKey(bool wait) override {
        if (!wait) {
            return keyWaiting() ? input_.takeKey() : 0;
        }
        while (!input_.hasKey()) {
            pushScreen();
            readInput(1000);
        }
        return input_.takeKey();
    }

    bool escapeWaiting() override {
        unchangedClockReads_ = 0;
        if (!input_.hasKey()) {
            if (!escapeLooks_.lookDue()) {
                return false;
            }
            pushScreen();
            readInput(0);
        }
        return input_.hasKey() && input_.takeKey() == key::kEscape;
    }

    // A loop may read the clock at every step of its work, so a read must
    // stay cheap: the screen is pushed once per tick, not per read. A loop that
    // does nothing but watch the clock (many reads of one value with no key
    // check between) is put to sleep until the next tick.
    std::uint32_t hundredths() override {
        std::uint32_t now = hundredthsSinceStart();
        if (now == lastHundredths_ && ++unchangedClockReads_ >= kSpinningClockReads) {
            pushScreen();
            readInput(10);
            now = hundredthsSinceStart();
        }
        if (now != lastHundredths_) {
            pushScreen();
            unchangedClockReads_ = 0;
        }
        lastHundredths_ = now;
        return now;
    }

    void sound(unsigned hertz) override {
        if (hertz < 19) {
            silence();
            return;
        }
#ifdef KIOCSOUND
        if (linuxConsole_) {
            ::ioctl(fd_, KIOCSOUND, static_cast<unsigned long>(1193180 / hertz));
        }
#endif
    }

    void silence() override {
#ifdef KIOCSOUND
        if (linuxConsole_) {
            ::ioctl(fd_, KIOCSOUND, 0UL);
        }
#endif
    }

    void present() override { pushScreen(); }

    void restore() override {
        if (restored_) {
            return;
        }
        restored_ = true;
        if (active == this) {
            active = nullptr;
        }
        silence();
        disarmTerminalGuard();
        set_term(screen_);
        curs_set(1);
        endwin();
        if (xtermKin()) {
            writeBytes(std::string(kMouseOff) + kKeyModesOff);
        }
        // Keys typed but not read are discarded with the mode change, so
        // they do not land in the shell.
        ::tcsetattr(fd_, TCSAFLUSH, &original_);
    }

private:
    // Every terminal but the Linux console is taken for xterm or its kin.
    bool xtermKin() const { return !linuxConsole_; }
    bool mouse_ = false;

    void writeBytes(const std::string& bytes) {
        std::fflush(file_);
        ssize_t ignored = ::write(fd_, bytes.data(), bytes.size());
        (void)ignored;
    }

    // What a signal handler sends to leave the program's screen. The signal
    // may have cut an escape sequence short, so CAN first ends any the
    // terminal is in the middle of.
    std::string restoreBytes() const {
        std::string bytes = "\x18" + terminfoString("sgr0") + terminfoString("cnorm") + terminfoString("rmcup");
        if (xtermKin()) {
            bytes += kMouseOff;
            bytes += kKeyModesOff;
        }
        return bytes;
    }

    // NO_COLOR set, whatever its value, asks for the looks of a terminal
    // without colours.
    void chooseColours() {
        if (std::getenv("NO_COLOR") != nullptr || !has_colors() || start_color() == ERR) {
            return;
        }
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        if (COLORS >= 16 && COLOR_PAIRS >= pairCount(ColourDepth::sixteen)) {
            depth_ = ColourDepth::sixteen;
        } else if (COLORS >= 8 && COLOR_PAIRS >= pairCount(ColourDepth::eight)) {
            depth_ = ColourDepth::eight;
        }
        if (depth_ != ColourDepth::none) {
            setUpColourPairs(depth_);
        }
    }

    void blank() {
        cells_.assign(static_cast<std::size_t>(rows_ * columns_), Cell{});
        shownValid_ = false;
        tooSmallShown_ = false;  // the size asked for may have changed with the rows
    }

    void readTerminalSize() {
        winsize size{};
        if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            terminalRows_ = size.ws_row;
            terminalColumns_ = size.ws_col;
            resizeterm(terminalRows_, terminalColumns_);
        } else {
            terminalRows_ = LINES;
            terminalColumns_ = COLS;
        }
        clearok(curscr, TRUE);
        shownValid_ = false;
        tooSmallShown_ = false;
        if (!windowTooSmall()) {
            passwordNeeded_ = false;
        }
    }

    // Draws the changed cells and the cursor, or, on a terminal too small for
    // the screen, the request to enlarge it.
    void pushScreen() {
        if (restored_) {
            return;
        }
        set_term(screen_);
        if (takeResizeNotice()) {
            readTerminalSize();
        }
        if (windowTooSmall()) {
            showEnlargeRequest();
            return;
        }
        bool changed = drawChangedCells();
        changed = placeCursor() || changed;
        if (changed) {
            doupdate();
        }
    }

    bool windowTooSmall() const { return terminalRows_ < kLeastRows || terminalColumns_ < kScreenColumns; }

    // Until the program adopts a new window size the buffer may be larger
    // than the window (its right and bottom edges are then cut) or smaller
    // (the rest of the window stays blank).
    bool drawChangedCells() {
        if (!shownValid_) {
            erase();
            shown_.assign(cells_.size(), Cell{0, 0});
        }
        bool changed = !shownValid_;
        const int visibleRows = std::min(rows_, terminalRows_);
        const int visibleColumns = std::min(columns_, terminalColumns_);
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (shownValid_ && cells_[i] == shown_[i]) {
                continue;
            }
            int x = static_cast<int>(i % static_cast<std::size_t>(columns_));
            int y = static_cast<int>(i / static_cast<std::size_t>(columns_));
            if (x < visibleColumns && y < visibleRows) {
                drawCell(x, y, cells_[i]);
            }
            shown_[i] = cells_[i];
            changed = true;
        }
        shownValid_ = true;
        tooSmallShown_ = false;
        if (changed) {
            wnoutrefresh(stdscr);
            lastScreenChange_ = SteadyClock::now();
        }
        return changed;
    }

    void drawCell(int x, int y, Cell cell) {
        wchar_t text[2] = {utf8_ ? static_cast<wchar_t>(cp437ToUnicode(cell.character))
                                 : static_cast<wchar_t>(asciiStandIn(cell.character)),
                           0};
        // Without colours bold alone tells the focused frame from the others.
        CellLook look =
            cellLook(depth_ == ColourDepth::none ? cell.attribute : legibleAttribute(cell.attribute), depth_);
        attr_t attributes = A_NORMAL;
        attributes |= look.bold ? A_BOLD : 0;
        attributes |= look.reverse ? A_REVERSE : 0;
        attributes |= look.blink ? A_BLINK : 0;
        cchar_t shown;
        setcchar(&shown, text, attributes, look.pair, nullptr);
        mvwadd_wch(stdscr, y, x, &shown);
    }

    bool placeCursor() {
        int shape = static_cast<int>(cursorShape_);
        int x = std::clamp(cursorX_, 0, std::min(columns_, terminalColumns_) - 1);
        int y = std::clamp(cursorY_, 0, std::min(rows_, terminalRows_) - 1);
        if (shape == shownShape_ && x == shownX_ && y == shownY_) {
            return false;
        }
        if (shape != shownShape_) {
            curs_set(shape);
        }
        shownShape_ = shape;
        shownX_ = x;
        shownY_ = y;
        wmove(stdscr, y, x);
        wnoutrefresh(stdscr);
        return true;
    }

    void showEnlargeRequest() {
        if (tooSmallShown_) {
            return;
        }
        tooSmallShown_ = true;
        shownValid_ = false;
        shownShape_ = -1;
        erase();
        curs_set(0);
        const std::vector<std::string> lines = enlargeRequestLines(terminalColumns_, passwordNeeded_);
        int top = std::max(0, (terminalRows_ - static_cast<int>(lines.size())) / 2);
        for (const std::string& line : lines) {
            int length = static_cast<int>(line.size());
            int x = std::max(0, (terminalColumns_ - length) / 2);
            mvaddnstr(top++, x, line.c_str(), std::max(0, terminalColumns_ - x));
        }
        refresh();
    }

    // While the request shows, keys other than F10 (or Alt-Q, its
    // stand-in) do nothing: nothing of the screen can be seen to answer them.
    void takeKeysWhileTooSmall() {
        while (windowTooSmall() && input_.hasKey()) {
            KeyCode key = input_.takeKey();
            if (key != key::kF10) {
                continue;
            }
            if (leaveWhileTooSmall_) {
                leaveWhileTooSmall_();
            }
            passwordNeeded_ = true;
            tooSmallShown_ = false;
            showEnlargeRequest();
        }
    }

    // Reads what the terminal sent, waiting up to timeout milliseconds.
    // Keys typed while the terminal is too small still count: that way a
    // blind Alt-F9 can get back from 50 rows to 25.
    void readInput(int timeoutMilliseconds) {
        if (!input_.read(timeoutMilliseconds)) {
            terminalGone();
        }
        if (takeResizeNotice()) {
            readTerminalSize();
        }
        takeKeysWhileTooSmall();
        if (input_.removeKeys(kRepaintKey) > 0) {
            repaint();
        }
        if (input_.removeKeys(kSuspendKey) > 0) {
            suspend();
        }
    }

    // Ctrl-L: everything drawn again, after something else wrote over the
    // terminal.
    void repaint() {
        clearok(curscr, TRUE);
        shownValid_ = false;
        tooSmallShown_ = false;
        shownShape_ = -1;
        pushScreen();
    }

    // Ctrl-Z: the terminal given back as the shell had it and the program
    // stopped, as any terminal program is; `fg` brings it back and the
    // screen is drawn again. The terminal's raw mode turns the key into a
    // byte, so the stop is raised here.
    void suspend() {
        set_term(screen_);
        endwin();
        if (xtermKin()) {
            writeBytes(std::string(kMouseOff) + kKeyModesOff);
        }
        ::tcsetattr(fd_, TCSADRAIN, &original_);
        struct sigaction previous {};
        struct sigaction stop {};
        stop.sa_handler = SIG_DFL;
        sigemptyset(&stop.sa_mask);
        ::sigaction(SIGTSTP, &stop, &previous);
        std::raise(SIGTSTP);
        ::sigaction(SIGTSTP, &previous, nullptr);
        // Continued.
        reset_prog_mode();
        if (xtermKin()) {
            writeBytes(mouse_ ? std::string(kKeyModesOn) + kMouseOn : std::string(kKeyModesOn));
        }
        readTerminalSize();
        repaint();
        // Again once the screen is back: the shell may have turned the
        // modes off meanwhile.
        if (xtermKin()) {
            writeBytes(mouse_ ? std::string(kKeyModesOn) + kMouseOn : std::string(kKeyModesOn));
        }
    }

    // The terminal went away without a hang-up signal: end as a hang-up does.
    [[noreturn]] void terminalGone() {
        restore();
        std::signal(SIGHUP, SIG_DFL);
        std::raise(SIGHUP);
        std::_Exit(1);
    }

    int fd_;
    FILE* file_;
    SCREEN* screen_;
    termios original_;
    bool utf8_;
    bool linuxConsole_ = false;
    ColourDepth depth_ = ColourDepth::none;

    int rows_ = kNormalRows;
    int columns_ = kScreenColumns;
    // The user chose 25 rows (Alt-F9) in a window of 50.
    bool shortInTallWindow_ = false;
    // F10 or Alt-Q met a window too small to ask for the exit password.
    bool passwordNeeded_ = false;
    int terminalRows_ = 0;
    int terminalColumns_ = 0;
    std::vector<Cell> cells_;  // the video memory: not the program's own allocation
    std::vector<Cell> shown_;  // what the terminal shows now
    bool shownValid_ = false;
    bool tooSmallShown_ = false;

    int cursorX_ = 0;
    int cursorY_ = 0;
    CursorShape cursorShape_ = CursorShape::Hidden;
    int shownShape_ = -1;
    int shownX_ = -1;
    int shownY_ = -1;

    TerminalInput input_;
    EscapeLookPacer escapeLooks_{kEscapeLookInterval};
    SteadyClock::time_point lastScreenChange_{};
    std::uint32_t lastHundredths_ = ~0u;
    int unchangedClockReads_ = 0;
    bool restored_ = false;
};

void restoreActiveConsole() {
    if (active != nullptr) {
        active->restore();
    }
}

}  // namespace

std::unique_ptr<Console> openTerminalConsole(std::string* whyNot) {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (whyNot) *whyNot = "vorlaxen: needs a terminal to run on (none could be opened)";
        return nullptr;
    }
    if (std::string problem = terminalKindProblem(std::getenv("TERM")); !problem.empty()) {
        if (whyNot) *whyNot = std::move(problem);
        ::close(fd);
        return nullptr;
    }
    termios original{};
    if (::tcgetattr(fd, &original) != 0) {
        if (whyNot) *whyNot = "vorlaxen: needs a terminal to run on (/dev/tty is not one)";
        ::close(fd);
        return nullptr;
    }
    std::setlocale(LC_CTYPE, "");
    bool utf8 = localeIsUtf8();
    // Our handlers first: curses then leaves these signals alone.
    installTerminalSignalHandlers();
    FILE* file = ::fdopen(fd, "r+");
    SCREEN* screen = file ? newterm(nullptr, file, file) : nullptr;
    if (screen == nullptr) {
        if (whyNot)
            *whyNot = "vorlaxen: the terminal could not be taken over (TERM=" + std::string(std::getenv("TERM")) + ")";
        if (file) {
            std::fclose(file);
        } else {
            ::close(fd);
        }
        return nullptr;
    }
    set_term(screen);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    static bool hooksAdded = false;
    if (!hooksAdded) {
        hooksAdded = true;
        addExitHook(restoreActiveConsole);
        std::atexit(restoreActiveConsole);
    }
    return std::unique_ptr<Console>(new TerminalConsole(fd, file, screen, original, utf8));
}

}  // namespace vx::platform
