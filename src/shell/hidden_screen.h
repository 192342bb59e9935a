// A screen reached only by Alt-Z, Alt-Y, Alt-X in a row: a box opening from
// the centre, two lines of text and a rising tone. Its texts are kept
// scrambled, so they do not show among the program's strings.
#pragma once

#include <cstdint>
#include <string>

#include "ui/surface.h"

namespace vx {

// The next state of the key sequence after a key: Alt-Z starts it, Alt-Y
// advances it, every other key ends it. Alt-X itself is seen by the
// caller: the screen shows when the state is kSequenceComplete.
inline constexpr std::uint32_t kSequenceComplete = 3;
std::uint32_t advanceHiddenSequence(std::uint32_t state, std::uint16_t key);

// The two lines as shown (12 and 26 characters).
std::string hiddenTitle();
std::string hiddenCredit();

// Plays the screen, waits for a key, and puts the screen back as it was.
void showHiddenScreen(Surface& screen);

}  // namespace vx
