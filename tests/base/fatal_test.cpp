#include "base/fatal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "base/memory.h"

namespace vx {
namespace {

void firstHook() { std::fputs("first hook\n", stderr); }
void secondHook() { std::fputs("second hook\n", stderr); }

TEST(Fatal, HooksRunInReverseOrderBeforeTheMessageIsRepeated) {
    EXPECT_EXIT(
        {
            addExitHook(firstHook);
            addExitHook(secondHook);
            fatalExit("disk on fire\n");
        },
        testing::ExitedWithCode(1), "^second hook\nfirst hook\ndisk on fire\n$");
}

TEST(Fatal, MessageGoesToStandardOutputFirst) {
    // Standard output is made the test's standard error, so the message shows twice.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            fatalExit("gone\n");
        },
        testing::ExitedWithCode(1), "^gone\ngone\n$");
}

TEST(Fatal, ToolFormKeepsStandardOutputCleanAndUsesItsStatus) {
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            useToolFatalExit(2);
            fatalExit("gone\n");
        },
        testing::ExitedWithCode(2), "^gone\n$");
}

TEST(Fatal, HooksRunOnlyOnce) {
    EXPECT_EXIT(
        {
            addExitHook(firstHook);
            runExitHooks();
            fatalExit("end\n");
        },
        testing::ExitedWithCode(1), "^first hook\nend\n$");
}

TEST(Fatal, ContainerLargerThanTheBudgetRangeEndsTheProgram) {
    EXPECT_EXIT(
        {
            BudgetVector<std::uint64_t> huge;
            huge.reserve(std::size_t{1} << 31);  // 16 GiB: beyond any 32-bit charge
        },
        testing::ExitedWithCode(1), "Out of memory");
}

TEST(Fatal, ChargeBeyondThirtyTwoBitsIsReportedAsTheLargestFigure) {
    // The message must not wrap a huge request round to a tiny one.
    EXPECT_EXIT(allocateSized(std::size_t{1} << 34), testing::ExitedWithCode(1),
                "Out of memory: avail\\([0-9]+\\) wanted\\(4294967295\\)\n");
    EXPECT_EXIT((BudgetVector<std::uint64_t>().reserve(std::size_t{1} << 31)), testing::ExitedWithCode(1),
                "wanted\\(4294967295\\)\n");
}

}  // namespace
}  // namespace vx
