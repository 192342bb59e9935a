#include "base/platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace vx::platform {
namespace {

TEST(Clock, NeverRunsBackwards) {
    std::uint32_t first = hundredthsSinceStart();
    struct timespec pause {
        0, 30 * 1000 * 1000
    };
    nanosleep(&pause, nullptr);
    std::uint32_t second = hundredthsSinceStart();
    EXPECT_GE(second, first + 2);
}

TEST(Clock, TodayIsTheLocalDate) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CalendarDate date = today();
    EXPECT_EQ(date.year, local.tm_year + 1900);
    EXPECT_EQ(date.month, local.tm_mon + 1);
    EXPECT_GE(date.day, 1);
    EXPECT_LE(date.day, 31);
}

}  // namespace
}  // namespace vx::platform
