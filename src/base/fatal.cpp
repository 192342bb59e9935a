#include "base/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace vx {
namespace {

constexpr int kMaxHooks = 32;
ExitHook hooks[kMaxHooks];
int hookCount = 0;
bool messageOnStandardOutput = true;
int fatalStatus = 1;

}  // namespace

void addExitHook(ExitHook hook) {
    if (hookCount < kMaxHooks) hooks[hookCount++] = hook;
}

void runExitHooks() {
    // Each hook is taken off the list before it runs, so a hook that ends in
    // another fatal exit cannot run twice.
    while (hookCount > 0) {
        ExitHook hook = hooks[--hookCount];
        hook();
    }
}

void useToolFatalExit(int status) {
    messageOnStandardOutput = false;
    fatalStatus = status;
}

void fatalExit(const char* message) {
    if (messageOnStandardOutput) {
        std::fputs(message, stdout);
        std::fflush(stdout);
    }
    runExitHooks();
    std::fputs(message, stderr);
    // Files being written keep what was put into them; nothing else runs,
    // since the program may have stopped half-way through changing its state.
    std::fflush(nullptr);
    std::_Exit(fatalStatus);
}

}  // namespace vx
