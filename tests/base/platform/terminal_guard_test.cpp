// The terminal guard hands every signal on to the handler that was there
// before it, after the terminal is back: a sanitizer's crash report or a
// debugger's stop must survive the program's own clean-up.
#include "base/platform/terminal_guard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace vx::platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

int guardPipe[2] = {-1, -1};

// Stands for whatever was installed first: it shows what the guard wrote
// before it was called, then ends the process in its own way.
void earlierHandler(int) {
    char bytes[64];
    ssize_t n = ::read(guardPipe[0], bytes, sizeof bytes);
    const char prefix[] = "earlier handler after: ";
    ssize_t ignored = ::write(2, prefix, sizeof prefix - 1);
    if (n > 0) ignored = ::write(2, bytes, static_cast<std::size_t>(n));
    (void)ignored;
    ::_exit(7);
}

// Arms the guard on a pipe: the line settings cannot be set on it, so only
// the bytes show what the guard did.
void armOnPipe() {
    ASSERT_EQ(::pipe(guardPipe), 0);
    installTerminalSignalHandlers();
    armTerminalGuard(guardPipe[1], termios{}, "restored;");
}

TEST(TerminalGuardDeathTest, HandsTheSignalToTheEarlierHandlerAfterTheRestore) {
    for (int signal : {SIGTERM, SIGHUP, SIGABRT, SIGSEGV}) {
        EXPECT_EXIT(
            {
                std::signal(signal, earlierHandler);
                armOnPipe();
                std::raise(signal);
            },
            testing::ExitedWithCode(7), "earlier handler after: restored;")
            << signal;
    }
}

TEST(TerminalGuardDeathTest, WithoutAnEarlierHandlerTheSignalTakesItsDefaultCourse) {
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_DFL);
            armOnPipe();
            std::raise(SIGTERM);
        },
        testing::KilledBySignal(SIGTERM), "");
}

// A real fault, not a raised signal: it happens again when the guard's
// handler returns, so the sanitizer (whose handler was installed first)
// reports it with its address, or without a sanitizer the process dies of it.
TEST(TerminalGuardDeathTest, ACrashIsStillReported) {
    auto crash = [] {
        armOnPipe();
        volatile std::uintptr_t unmapped = 16;  // volatile: the compiler cannot see the fault coming
        *reinterpret_cast<volatile int*>(unmapped) = 1;
    };
    if (kAddressSanitizer) {
        EXPECT_DEATH(crash(), "AddressSanitizer: SEGV on unknown address");
    } else {
        EXPECT_EXIT(crash(), testing::KilledBySignal(SIGSEGV), "");
    }
}

TEST(TerminalGuardDeathTest, AnIgnoredSignalStaysIgnored) {
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            armOnPipe();
            std::raise(SIGHUP);
            std::_Exit(3);
        },
        testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace vx::platform
