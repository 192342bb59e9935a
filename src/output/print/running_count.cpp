#include "output/print/running_count.h"

#include <cstdio>
#include <cstring>

#include "ui/attributes.h"
#include "ui/keyboard.h"

namespace vx {

RunningCount::RunningCount(Surface& window, std::int32_t x, std::int32_t y, Align align,
                           std::uint32_t intervalHundredths)
    : window_(window), x_(x), y_(y), align_(align), interval_(intervalHundredths), lastDrawn_(elapsedHundredths()) {}

void RunningCount::updateOnTheClock(std::uint32_t count) {
    callsUntilClock_ = kCallsPerClockRead;
    const std::uint32_t now = elapsedHundredths();
    if (now - lastDrawn_ <= interval_) return;
    lastDrawn_ = now;
    draw(count);
}

void RunningCount::draw(std::uint32_t count) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", count);
    const auto length = static_cast<std::int32_t>(std::strlen(digits));
    const std::int32_t x = align_ == Align::Left ? x_ : x_ - length + 1;
    window_.drawText(digits, x, y_, attr::kHeading);
}

}  // namespace vx
