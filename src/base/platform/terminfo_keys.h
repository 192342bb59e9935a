// The keys a terminal's terminfo description may name, with the name of
// each: the function keys, the cursor block and Shift-Tab. The terminal
// console reads each string from the description and gives it to the key
// decoder, so keys whose sequences none of the decoder's built-in forms
// cover still arrive. Pure: the look-up is the caller's.
#pragma once

#include <span>
#include <string>

#include "base/platform/console_keys.h"
#include "base/platform/key_decoder.h"

namespace vx::platform {

struct TerminfoKey {
    const char* capability;  // "kf1", "khome", "kcbt" ...
    KeyCode code;
};

std::span<const TerminfoKey> terminfoKeys();

// A capability's string in the terminal's description; empty when it has
// none.
using TerminfoLookup = std::string (*)(const char* capability);

// Adds every listed key the description gives an escape sequence for.
// Strings that are not escape sequences (a single control byte, which the
// decoder reads on its own) are left out.
void addTerminfoKeys(KeyDecoder& decoder, TerminfoLookup lookup);

}  // namespace vx::platform
