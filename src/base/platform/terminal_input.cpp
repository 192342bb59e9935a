#include "base/platform/terminal_input.h"

#include <algorithm>
#include <poll.h>
#include <unistd.h>

#include "base/platform/console_keys.h"

namespace vx::platform {

TerminalInput::TerminalInput(int fd, bool utf8) : fd_(fd), decoder_(utf8) {}

bool TerminalInput::read(int timeoutMilliseconds) {
    if (!pending_.empty()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(pendingSince_ + kSequenceWait - Clock::now());
        timeoutMilliseconds = std::clamp(static_cast<int>(left.count()) + 1, 0, timeoutMilliseconds);
    }
    pollfd terminal{fd_, POLLIN, 0};
    int ready = ::poll(&terminal, 1, timeoutMilliseconds);
    bool alive = true;
    if (ready > 0 && (terminal.revents & POLLIN)) {
        char bytes[256];
        ssize_t count = ::read(fd_, bytes, sizeof bytes);
        if (count > 0) {
            if (pending_.empty()) {
                pendingSince_ = Clock::now();
            }
            pending_.append(bytes, static_cast<std::size_t>(count));
        } else if (count == 0) {
            alive = false;
        }
    } else if (ready > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        alive = false;
    }
    decodePending();
    return alive;
}

KeyCode TerminalInput::takeKey() {
    KeyCode key = keys_.front();
    keys_.pop_front();
    lastKeyPasted_ = pasted_.front();
    pasted_.pop_front();
    lastClickX_ = cells_.front().first;
    lastClickY_ = cells_.front().second;
    cells_.pop_front();
    return key;
}

void TerminalInput::queue(KeyCode key, bool pasted, int x, int y) {
    if (keys_.size() >= kTypeAhead) return;
    keys_.push_back(key);
    pasted_.push_back(pasted);
    cells_.emplace_back(x, y);
    lastKeyTime_ = Clock::now();
}

namespace {

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

}  // namespace

// Inside a paste: characters up to the end mark, whatever they are. A tail
// that may be the start of the end mark waits for the rest.
void TerminalInput::decodePaste() {
    std::size_t end = pending_.find(kPasteEnd);
    std::size_t take = end;
    if (end == std::string::npos) {
        take = pending_.size();
        for (std::size_t keep = std::min(pending_.size(), kPasteEnd.size() - 1); keep > 0; --keep) {
            if (kPasteEnd.starts_with(std::string_view(pending_).substr(pending_.size() - keep))) {
                take = pending_.size() - keep;
                break;
            }
        }
    }
    std::string_view text = std::string_view(pending_).substr(0, take);
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte < 0x80) {
            if (byte >= 0x20 && byte < 0x7F) queue(byte, true);
            text.remove_prefix(1);
            continue;
        }
        DecodedKey decoded = decoder_.decode(text, false);
        const std::size_t length = decoded.complete && decoded.length > 0 ? decoded.length : 1;
        if (decoded.complete && decoded.code >= 0x80 && decoded.code <= 0xFF) queue(decoded.code, true);
        text.remove_prefix(std::min(length, text.size()));
    }
    pending_.erase(0, take);
    if (end != std::string::npos) {
        pending_.erase(0, kPasteEnd.size());
        inPaste_ = false;
    }
}

std::size_t TerminalInput::removeKeys(KeyCode key) {
    const std::size_t before = keys_.size();
    for (std::size_t i = keys_.size(); i-- > 0;) {
        if (keys_[i] != key) continue;
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
        pasted_.erase(pasted_.begin() + static_cast<std::ptrdiff_t>(i));
        cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return before - keys_.size();
}

namespace {

constexpr std::string_view kMouseStart = "\x1b[<";
// Three numbers of at most this many digits each; longer is not a report.
constexpr std::size_t kMouseDigits = 5;

}  // namespace

// An SGR report: ESC [ < button ; column ; row, then M for a press or m
// for a release (columns and rows from 1). Only the wheel and the left
// button's press mean anything here; every other report is used up
// silently, so that no part of one is ever typed into a field.
int TerminalInput::decodeMouse() {
    std::string_view text = pending_;
    const std::size_t prefix = std::min(text.size(), kMouseStart.size());
    if (!kMouseStart.starts_with(text.substr(0, prefix))) return 0;
    if (text.size() < kMouseStart.size()) return -1;
    int numbers[3] = {0, 0, 0};
    std::size_t at = kMouseStart.size();
    for (int n = 0; n < 3; ++n) {
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (++digits > kMouseDigits) return 0;
            numbers[n] = numbers[n] * 10 + (text[at] - '0');
            ++at;
        }
        if (at == text.size()) return -1;
        if (digits == 0) return 0;
        const char end = text[at];
        if (n < 2 ? end != ';' : end != 'M' && end != 'm') return 0;
        ++at;
    }
    const bool press = text[at - 1] == 'M';
    const int button = numbers[0];
    const int x = numbers[1] - 1;
    const int y = numbers[2] - 1;
    if (press && (button == 64 || button == 65)) {
        for (int line = 0; line < kWheelLines; ++line) queue(button == 64 ? key::kUp : key::kDown, false);
    } else if (press && button == 0 && x >= 0 && y >= 0) {
        const auto now = Clock::now();
        if (x == previousClickX_ && y == previousClickY_ && now - previousClickTime_ < kDoubleClick) {
            queue(key::kEnter, false);
            previousClickX_ = previousClickY_ = -1;
        } else {
            queue(key::kMouseClick, false, x, y);
            previousClickX_ = x;
            previousClickY_ = y;
            previousClickTime_ = now;
        }
    }
    return static_cast<int>(at);
}

void TerminalInput::decodePending() {
    while (!pending_.empty()) {
        if (inPaste_) {
            decodePaste();
            if (inPaste_) return;  // the rest of the paste is on its way
            continue;
        }
        if (pending_.starts_with(kPasteStart)) {
            pending_.erase(0, kPasteStart.size());
            inPaste_ = true;
            continue;
        }
        bool moreMayFollow = Clock::now() - pendingSince_ < kSequenceWait;
        if (mouse_) {
            const int taken = decodeMouse();
            if (taken > 0) {
                pending_.erase(0, static_cast<std::size_t>(taken));
                pendingSince_ = Clock::now();
                continue;
            }
            if (taken < 0 && moreMayFollow) return;
        }
        DecodedKey decoded = decoder_.decode(pending_, moreMayFollow);
        if (!decoded.complete) {
            return;
        }
        pending_.erase(0, decoded.length);
        pendingSince_ = Clock::now();
        if (decoded.code != 0) queue(decoded.code, false);
    }
}

}  // namespace vx::platform
