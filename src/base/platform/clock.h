#pragma once

#include <cstdint>

namespace vx::platform {

// Monotonic hundredths of a second since the process started.
std::uint32_t hundredthsSinceStart();

struct CalendarDate {
    int year;
    int month;  // 1..12
    int day;    // 1..31
};
CalendarDate today();

}  // namespace vx::platform
