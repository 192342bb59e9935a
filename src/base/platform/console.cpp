#include "base/platform/console.h"

#include "base/platform/headless_console.h"

namespace vx::platform {

namespace {

std::unique_ptr<Console>& installed() {
    static std::unique_ptr<Console> current;
    return current;
}

// Not allocated through the budget: it may be reached before the budget is
// set up.
Console& standIn() {
    static HeadlessConsole quiet(kNormalRows, false);
    return quiet;
}

}  // namespace

Console& console() {
    Console* current = installed().get();
    return current ? *current : standIn();
}

void installConsole(std::unique_ptr<Console> replacement) {
    if (installed()) {
        installed()->restore();
    }
    installed() = std::move(replacement);
}

bool escapeWaiting() { return console().escapeWaiting(); }

}  // namespace vx::platform
