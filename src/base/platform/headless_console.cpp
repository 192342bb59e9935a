#include "base/platform/headless_console.h"

#include "base/fatal.h"
#include "base/platform/console_keys.h"

namespace vx::platform {

HeadlessConsole::HeadlessConsole(int rows, bool toggleable)
    : rows_(rows == kTallRows ? kTallRows : kNormalRows), toggleable_(toggleable) {
    blank();
}

void HeadlessConsole::blank() {
    cells_.assign(static_cast<std::size_t>(rows_ * kScreenColumns), Cell{});
}

int HeadlessConsole::toggleRows() {
    if (toggleable_) {
        rows_ = rows_ == kNormalRows ? kTallRows : kNormalRows;
        blank();
    }
    return rows_;
}

void HeadlessConsole::setCursorPosition(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
}

bool HeadlessConsole::keyWaiting() {
    present();
    return !keys_.empty();
}

KeyCode HeadlessConsole::readKey(bool wait) {
    present();
    if (keys_.empty() && wait && whenWaiting_) {
        whenWaiting_(*this);
    }
    if (keys_.empty()) {
        if (wait) {
            fatalExit("The headless console ran out of scripted keys.");
        }
        return 0;
    }
    KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
}

bool HeadlessConsole::escapeWaiting() {
    return readKey(false) == key::kEscape;
}

std::uint32_t HeadlessConsole::hundredths() {
    present();
    std::uint32_t now = clock_;
    clock_ += clockStep_;
    return now;
}

void HeadlessConsole::pushKeys(std::initializer_list<KeyCode> keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void HeadlessConsole::typeText(std::string_view text) {
    for (char c : text) {
        keys_.push_back(static_cast<std::uint8_t>(c));
    }
}

std::string HeadlessConsole::rowText(int y) const {
    std::string text;
    for (int x = 0; x < kScreenColumns; ++x) {
        text += static_cast<char>(cell(x, y).character);
    }
    return text;
}

std::pair<int, int> HeadlessConsole::find(std::string_view text) const {
    for (int y = 0; y < rows_; ++y) {
        std::size_t at = rowText(y).find(text);
        if (at != std::string::npos) {
            return {static_cast<int>(at), y};
        }
    }
    return {-1, -1};
}

}  // namespace vx::platform
