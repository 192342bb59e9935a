// The keyboard side of the terminal: bytes read from the terminal, turned
// into key codes by the key decoder, queued like the PC's keyboard buffer.
// A partial escape sequence is held for a moment in case the rest is on its
// way; when nothing follows, what came is decoded on its own (a lone ESC is
// the Escape key).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "base/platform/key_decoder.h"

namespace vx::platform {

class TerminalInput {
public:
    using Clock = std::chrono::steady_clock;

    // How long a partial sequence waits for the rest.
    static constexpr auto kSequenceWait = std::chrono::milliseconds(25);
    // Keys beyond this many unread ones are dropped, as a full keyboard
    // buffer drops them.
    static constexpr std::size_t kTypeAhead = 64;

    // fd: the terminal, read but not owned.
    TerminalInput(int fd, bool utf8);

    KeyDecoder& decoder() { return decoder_; }

    // Waits up to timeout milliseconds (0: not at all) for bytes, returning
    // early when they come or when a partial sequence's wait runs out, and
    // queues the keys they make. False when the terminal has gone away.
    bool read(int timeoutMilliseconds);

    bool hasKey() const { return !keys_.empty(); }
    // The oldest queued key; hasKey must hold.
    KeyCode takeKey();
    // Whether the key takeKey gave last came from a bracketed paste: the
    // terminal sends pasted text between ESC [200~ and ESC [201~, and
    // each of its characters is queued as typed (line ends and other
    // control characters are dropped, so a paste never acts as Enter).
    bool lastKeyPasted() const { return lastKeyPasted_; }
    // Whether SGR mouse reports are decoded (ESC [ < b ; x ; y M or m);
    // without it they are taken as keys are, as before.
    void setMouse(bool on) { mouse_ = on; }
    // Wheel notches give this many Up or Down keys.
    static constexpr int kWheelLines = 3;
    // A second click on the same cell within this acts as Enter.
    static constexpr auto kDoubleClick = std::chrono::milliseconds(400);
    // The cell of the click takeKey gave last (0-based).
    int lastClickX() const { return lastClickX_; }
    int lastClickY() const { return lastClickY_; }
    // Takes every queued key equal to this one out of the queue; how many.
    std::size_t removeKeys(KeyCode key);
    // When the last key was queued.
    Clock::time_point lastKeyTime() const { return lastKeyTime_; }

private:
    void decodePending();

    int fd_;
    KeyDecoder decoder_;
    std::string pending_;  // bytes not yet decoded
    Clock::time_point pendingSince_{};
    void decodePaste();
    void queue(KeyCode key, bool pasted, int x = -1, int y = -1);
    // How many bytes of pending_ a mouse report takes (0: not one; -1: it
    // may be one whose rest is on its way).
    int decodeMouse();

    std::deque<KeyCode> keys_;
    std::deque<bool> pasted_;                // beside keys_: which came from a paste
    std::deque<std::pair<int, int>> cells_;  // beside keys_: a click's cell
    bool mouse_ = false;
    int lastClickX_ = -1;
    int lastClickY_ = -1;
    int previousClickX_ = -1;
    int previousClickY_ = -1;
    Clock::time_point previousClickTime_{};
    bool inPaste_ = false;
    bool lastKeyPasted_ = false;
    Clock::time_point lastKeyTime_{};
};

}  // namespace vx::platform
