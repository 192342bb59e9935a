/*
 * Copies the text getenv returns into a string, so a set but empty variable stays distinct from an
 * unset one.
 */
#include "base/platform/environment.h"

#include <cstdlib>

namespace vx::platform {

std::optional<std::string> environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace vx::platform
