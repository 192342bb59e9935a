#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>

namespace vx::platform {

// Decides when a per-candidate Escape check should really look at the
// keyboard: at most once per interval. The check runs before every listing
// of a scan, millions of times a second, and an ordinary clock read costs
// about as much as a tenth of a listing's whole decoding; the kernel's
// coarse clock is read from memory without touching the time-stamp counter.
// It moves in steps of a scheduler tick (1 to 4 ms), which only makes the
// looks a little less regular, still well within what a user would notice.
class EscapeLookPacer {
public:
    explicit EscapeLookPacer(std::chrono::microseconds interval) : interval_(interval.count()) {}

    // True when the caller should look at the keyboard now.
    bool lookDue() {
        const std::int64_t now = coarseMicroseconds();
        if (now - lastLook_ < interval_) return false;
        lastLook_ = now;
        return true;
    }

private:
    static std::int64_t coarseMicroseconds() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return std::int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
    }

    std::int64_t interval_;               // microseconds
    std::int64_t lastLook_ = -interval_;  // the first call looks
};

}  // namespace vx::platform
