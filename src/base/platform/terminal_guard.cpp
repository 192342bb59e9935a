#include "base/platform/terminal_guard.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace vx::platform {

namespace {

// Written before arming and read by the handlers only while armed.
struct Guard {
    int fd = -1;
    termios original{};
    char bytes[512] = {};
    std::size_t length = 0;
};
Guard guard;
volatile std::sig_atomic_t armed = 0;
volatile std::sig_atomic_t resized = 0;

void giveTerminalBack() {
    if (!armed) {
        return;
    }
    armed = 0;
    std::size_t written = 0;
    while (written < guard.length) {
        ssize_t n = ::write(guard.fd, guard.bytes + written, guard.length - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // TCSAFLUSH also discards the keys typed but not read, which the shell
    // would otherwise take as its own input.
    ::tcsetattr(guard.fd, TCSAFLUSH, &guard.original);
}

// Restores, then lets the signal do what it would have done without us:
// end the process (with a core for crashes).
void onFatalSignal(int signal) {
    giveTerminalBack();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onResize(int) {
    resized = 1;
}

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

}  // namespace

void installTerminalSignalHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onFatalSignal;
    for (int signal : kFatalSignals) {
        sigaction(signal, &action, nullptr);
    }
    struct sigaction resize {};
    sigemptyset(&resize.sa_mask);
    resize.sa_handler = onResize;
    sigaction(SIGWINCH, &resize, nullptr);
}

void armTerminalGuard(int fd, const termios& original, const std::string& restoreBytes) {
    armed = 0;
    guard.fd = fd;
    guard.original = original;
    guard.length = std::min(restoreBytes.size(), sizeof guard.bytes);
    std::memcpy(guard.bytes, restoreBytes.data(), guard.length);
    armed = 1;
}

void disarmTerminalGuard() {
    armed = 0;
}

bool takeResizeNotice() {
    if (!resized) {
        return false;
    }
    resized = 0;
    return true;
}

}  // namespace vx::platform
