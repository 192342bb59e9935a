// The names of keys as help texts and key tables show them: "F5",
// "Ctrl-F5", "Alt-X", "Shift-Tab", "PgUp", "Enter".
#pragma once

#include <string>

#include "base/platform/console_keys.h"

namespace vx::platform {

// The key's name; a code no keyboard key gives is shown in hex ("0x9E00").
std::string keyName(KeyCode code);

}  // namespace vx::platform
