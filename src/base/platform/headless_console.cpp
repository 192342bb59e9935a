#include "base/platform/headless_console.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/platform/console_keys.h"

namespace vx::platform {

HeadlessConsole::HeadlessConsole(int rows, bool toggleable, int columns)
    : rows_(std::max(rows, kLeastRows)),
      columns_(std::max(columns, kScreenColumns)),
      toggleable_(toggleable),
      windowRows_(rows_),
      windowColumns_(columns_) {
    blank();
}

void HeadlessConsole::blank() { cells_.assign(static_cast<std::size_t>(rows_ * columns_), Cell{}); }

void HeadlessConsole::resizeWindow(int columns, int rows) {
    windowColumns_ = columns;
    windowRows_ = rows;
}

bool HeadlessConsole::adoptWindowSize() {
    if (windowColumns_ < kScreenColumns || windowRows_ < kLeastRows) return false;
    if (windowColumns_ == columns_ && windowRows_ == rows_) return false;
    columns_ = windowColumns_;
    rows_ = windowRows_;
    blank();
    return true;
}

int HeadlessConsole::toggleRows() {
    if (toggleable_) {
        rows_ = rows_ == kNormalRows ? kTallRows : kNormalRows;
        windowRows_ = rows_;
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

bool HeadlessConsole::escapeWaiting() { return readKey(false) == key::kEscape; }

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
    for (int x = 0; x < columns_; ++x) {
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
