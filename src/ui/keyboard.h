// Keyboard and clock. The program has one thread and waits only by polling
// these, so they must cost little when nothing is happening.
#pragma once

#include <cstdint>

#include "base/platform/console_keys.h"

namespace vx {

// wait true: the next key. wait false: the waiting key, or 0 at once.
KeyCode readKey(bool wait);
bool keyWaiting();
// Hundredths of a second since the program started.
std::uint32_t elapsedHundredths();

}  // namespace vx
