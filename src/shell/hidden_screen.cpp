#include "shell/hidden_screen.h"

#include <algorithm>

#include "base/platform/console.h"
#include "base/platform/console_keys.h"
#include "ui/keyboard.h"

namespace vx {

namespace {

// Each character is stored as its code plus kScramble.
constexpr unsigned char kScramble = 7;
constexpr unsigned char kTitle[12] = {0x5D, 0x56, 0x59, 0x53, 0x48, 0x5F, 0x4C, 0x55, 0x27, 0x3A, 0x35, 0x38};
constexpr unsigned char kCredit[26] = {0x49, 0x7C, 0x70, 0x73, 0x7B, 0x27, 0x69, 0x80, 0x27, 0x7B, 0x6F, 0x6C, 0x27,
                                       0x5D, 0x76, 0x79, 0x73, 0x68, 0x7F, 0x6C, 0x75, 0x27, 0x6A, 0x79, 0x6C, 0x7E};

template <std::size_t N>
std::string unscramble(const unsigned char (&stored)[N]) {
    std::string text(N, ' ');
    std::transform(stored, stored + N, text.begin(), [](unsigned char c) { return static_cast<char>(c - kScramble); });
    return text;
}

constexpr std::int32_t kTitleColumn = 33;
constexpr std::int32_t kTitleRestRow = 5;
constexpr const char* kTitleEraser = "             ";  // 13 spaces

void waitForClockChange() {
    const std::uint32_t start = elapsedHundredths();
    while (elapsedHundredths() == start) {
    }
}

void openBoxFromCentre(Surface& screen) {
    const auto cx = static_cast<std::int32_t>(screen.width() / 2);
    const auto cy = static_cast<std::int32_t>(screen.height() / 2);
    std::int32_t x = cx;
    std::int32_t y = cy;
    while (x > 0 || y > 0) {
        x = std::max(x - 1, 0);
        y = std::max(y - 1, 0);
        screen.drawBox(attr::kFocusFrame, x, y, static_cast<std::uint32_t>(2 * (cx - x)),
                       static_cast<std::uint32_t>(2 * (cy - y)));
        waitForClockChange();
    }
}

// One step of the moving title: drawn, left a moment, erased, with a tone.
void titleStep(Surface& screen, const std::string& title, std::int32_t row, unsigned hertz) {
    screen.drawText(title.c_str(), kTitleColumn, row, attr::kHeading);
    waitForClockChange();
    screen.drawText(kTitleEraser, kTitleColumn, row, attr::kHeading);
    platform::console().sound(hertz);
}

}  // namespace

std::uint32_t advanceHiddenSequence(std::uint32_t state, std::uint16_t key) {
    if (key == key::kAltZ) return 1;
    if (key == key::kAltY) return state | (2 * state);
    return 0;
}

std::string hiddenTitle() { return unscramble(kTitle); }
std::string hiddenCredit() { return unscramble(kCredit); }

void showHiddenScreen(Surface& screen) {
    SavedBlock saved = screen.saveRect(0, 0, kFullSize, kFullSize);
    screen.setCursorShape(CursorShape::Hidden);
    openBoxFromCentre(screen);

    screen.drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    screen.drawText(hiddenCredit().c_str(), 26, 3, attr::kLabel);

    const std::string title = hiddenTitle();
    const auto height = static_cast<std::int32_t>(screen.height());
    for (std::int32_t row = height - 2; row > kTitleRestRow; --row)
        titleStep(screen, title, row, static_cast<unsigned>(row * 100));
    screen.drawText(title.c_str(), kTitleColumn, kTitleRestRow, attr::kHeading);
    platform::console().silence();

    readKey(true);

    unsigned hertz = 500;
    for (std::int32_t row = kTitleRestRow; row < height - 3; ++row, hertz += 100) titleStep(screen, title, row, hertz);
    platform::console().silence();
    screen.restoreRect(std::move(saved), 0, 0);
}

}  // namespace vx
