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

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalSlots = 65;  // above every signal number used here

// The handlers that were installed before ours, by signal number: the
// sanitizer's or a debugger's crash reporter, or the default action.
struct sigaction previous[kSignalSlots];

// Restores the terminal, puts back the handler that was there before and
// lets it take the signal. A crash (a fault the hardware raised) is left to
// happen again when the handler returns, so the earlier handler sees the
// real fault with its address; a signal sent by kill or raise is sent again.
void onFatalSignal(int signal, siginfo_t* info, void*) {
    giveTerminalBack();
    ::sigaction(signal, &previous[signal], nullptr);
    const bool sentByProcess = info == nullptr || info->si_code <= 0;
    const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    if (sentByProcess || !fault) {
        std::raise(signal);
    }
}

void onResize(int) { resized = 1; }

}  // namespace

void installTerminalSignalHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    action.sa_sigaction = onFatalSignal;
    for (int signal : kFatalSignals) {
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        // An ignored signal (SIGHUP under nohup) stays ignored. Installing
        // twice keeps the first saved handler, which is the one to chain to.
        if (before.sa_handler == SIG_IGN) {
            continue;
        }
        if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction == onFatalSignal) {
            continue;
        }
        previous[signal] = before;
        ::sigaction(signal, &action, nullptr);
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

void disarmTerminalGuard() { armed = 0; }

bool takeResizeNotice() {
    if (!resized) {
        return false;
    }
    resized = 0;
    return true;
}

}  // namespace vx::platform
