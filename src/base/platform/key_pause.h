// A pause before the screen is taken over (the banner's) that any key on
// the terminal ends early, without the key reaching anything else.
#pragma once

namespace vx::platform {

// Waits up to the milliseconds, or until a key is pressed on the
// controlling terminal; the key is used up. Without a terminal it only
// waits.
void pauseUntilKey(int milliseconds);

}  // namespace vx::platform
