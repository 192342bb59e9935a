#include "base/platform/terminal_console.h"

namespace vx::platform {

std::unique_ptr<Console> openTerminalConsole() {
    return nullptr;
}

}  // namespace vx::platform
