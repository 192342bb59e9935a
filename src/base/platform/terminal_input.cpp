#include "base/platform/terminal_input.h"

#include <algorithm>
#include <poll.h>
#include <unistd.h>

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
    return key;
}

std::size_t TerminalInput::removeKeys(KeyCode key) {
    const std::size_t before = keys_.size();
    std::erase(keys_, key);
    return before - keys_.size();
}

void TerminalInput::decodePending() {
    while (!pending_.empty()) {
        bool moreMayFollow = Clock::now() - pendingSince_ < kSequenceWait;
        DecodedKey decoded = decoder_.decode(pending_, moreMayFollow);
        if (!decoded.complete) {
            return;
        }
        pending_.erase(0, decoded.length);
        pendingSince_ = Clock::now();
        if (decoded.code != 0 && keys_.size() < kTypeAhead) {
            keys_.push_back(decoded.code);
            lastKeyTime_ = Clock::now();
        }
    }
}

}  // namespace vx::platform
