#pragma once

#include <optional>
#include <string>

namespace vx::platform {

// The value of an environment variable, or nullopt when it is not set.
std::optional<std::string> environmentVariable(const char* name);

}  // namespace vx::platform
