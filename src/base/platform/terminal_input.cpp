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
    lastKeyPasted_ = pasted_.front();
    pasted_.pop_front();
    return key;
}

void TerminalInput::queue(KeyCode key, bool pasted) {
    if (keys_.size() >= kTypeAhead) return;
    keys_.push_back(key);
    pasted_.push_back(pasted);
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
    std::erase(keys_, key);
    return before - keys_.size();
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
