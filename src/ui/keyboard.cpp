#include "ui/keyboard.h"

#include "base/platform/console.h"

namespace vx {

// The console decodes the terminal's bytes into key codes and sleeps while
// waiting, so these only pass the calls on.
KeyCode readKey(bool wait) { return platform::console().readKey(wait); }

bool keyWaiting() { return platform::console().keyWaiting(); }

std::uint32_t elapsedHundredths() { return platform::console().hundredths(); }

}  // namespace vx
