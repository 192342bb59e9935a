#pragma once

#include <chrono>
#include <cstdint>

namespace vx::platform {

// Decides when a per-candidate Escape check should really look at the
// keyboard. Reading the clock costs about as much as decoding a listing, so
// the clock is read only on every kCallsPerClockRead-th call; the keyboard is
// looked at when that read finds `interval` gone since the last look. A scan
// makes millions of calls a second, so the few calls between clock reads
// delay an Escape by microseconds, not by anything a user could notice.
class EscapeLookPacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint32_t kCallsPerClockRead = 32;

    explicit EscapeLookPacer(Clock::duration interval) : interval_(interval) {}

    // True when the caller should look at the keyboard now.
    bool lookDue() {
        if (++calls_ < kCallsPerClockRead) return false;
        calls_ = 0;
        const Clock::time_point now = Clock::now();
        if (now - lastLook_ < interval_) return false;
        lastLook_ = now;
        return true;
    }

private:
    Clock::duration interval_;
    Clock::time_point lastLook_{};
    std::uint32_t calls_ = kCallsPerClockRead - 1;  // the first call reads the clock
};

}  // namespace vx::platform
