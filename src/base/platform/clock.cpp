#include "base/platform/clock.h"

#include <chrono>
#include <ctime>

namespace vx::platform {
namespace {

// Taken during static initialisation, which is as close to the process
// start as the program gets.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

}  // namespace

std::uint32_t hundredthsSinceStart() {
    auto elapsed = std::chrono::steady_clock::now() - processStart;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10);
}

CalendarDate today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace vx::platform
