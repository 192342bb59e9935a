// F1 wherever the program waits for a key: the opening screen, the
// database selection, the dialogs and the pick lists show help on what
// they ask, through the one help viewer the program installs.
#pragma once

#include <functional>

#include "base/platform/console_keys.h"

namespace vx {

// Shows the help topic and returns once the user has closed help; the
// screen is then as it was.
using HelpViewer = std::function<void(const char* topic)>;

// Installed once the screen exists; until then (and in tests that install
// none) F1 does nothing more than any key without a meaning.
void setHelpViewer(HelpViewer viewer);

// When the key is F1 and a viewer is installed: shows the topic and gives
// true, so the caller waits for its next key; otherwise false.
bool helpOnF1(KeyCode key, const char* topic);

}  // namespace vx
