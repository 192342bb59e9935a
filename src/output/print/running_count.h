// A count shown in a window while it grows. It is redrawn only when the
// clock has moved on, not for every listing, so that showing it costs
// nothing next to the listings themselves.
#pragma once

#include <cstdint>

#include "ui/surface.h"

namespace vx {

class RunningCount {
public:
    enum class Align : std::uint8_t {
        Left,   // the first digit at x
        Right,  // the last digit at x
    };

    // Redrawn when more than intervalHundredths have passed since the last
    // drawing (0: whenever the clock has moved on at all).
    RunningCount(Surface& window, std::int32_t x, std::int32_t y, Align align, std::uint32_t intervalHundredths);

    // Draws the count when it is time. The clock is read only every few
    // calls: reading it costs as much as a listing's share of the run.
    void update(std::uint32_t count) {
        if (--callsUntilClock_ == 0) updateOnTheClock(count);
    }
    void draw(std::uint32_t count);

private:
    // At millions of listings a second this is well below a hundredth.
    static constexpr std::uint32_t kCallsPerClockRead = 64;

    void updateOnTheClock(std::uint32_t count);

    Surface& window_;
    std::int32_t x_;
    std::int32_t y_;
    Align align_;
    std::uint32_t interval_;
    std::uint32_t lastDrawn_;
    std::uint32_t callsUntilClock_ = 1;
};

}  // namespace vx
