// Stand-ins for keys a terminal may be unable to send. Desktop terminals
// keep F1 (their own help) and F10 (their menu) by default, desktops take
// Alt with the function keys for themselves (Alt-F4 closes the window), the
// Linux console switches consoles with them and sends Ctrl-F5, Ctrl-PgUp
// and Ctrl-Home as the plain keys, and some desktop terminals keep
// Ctrl-PgUp and Ctrl-PgDn for their tabs. Alt with a digit, a letter or
// '/', which every terminal sends as ESC followed by the character, reaches
// the program everywhere; so:
//
//   Alt-/                   stands for F1 (help: the key of '?')
//   Alt-Q                   stands for F10 (quit)
//   Alt-1 .. Alt-9, Alt-0   stand for Alt-F1 .. Alt-F10
//   Alt-F                   stands for Ctrl-F5
//   Alt-U, Alt-D            stand for Ctrl-PgUp, Ctrl-PgDn (up, down)
//   Alt-H                   stands for Ctrl-Home
//   Alt-R                   stands for Ctrl-Right
//
// Ctrl-Enter needs none: Ctrl-J sends the same byte everywhere.
//
// The letters after Alt-Q name the key that Ctrl goes with. The program has
// no use for Alt with these keys of its own; Alt-X, Alt-Y and Alt-Z stay
// as they are. A lone ESC is still the Escape key: the Alt forms are
// ESC and the character arriving together, as a terminal sends them, or
// within tmux's escape-time when typed as Esc then the character there.
#pragma once

#include <span>

#include "base/platform/console_keys.h"

namespace vx::platform {

struct KeyAlternative {
    KeyCode sent;       // what the terminal can send
    KeyCode meant;      // the key it stands for
    const char* typed;  // how the user types it, for help and README
};

// Every alternative, in the order of the list above.
std::span<const KeyAlternative> keyAlternatives();

// The key meant by a decoded key: its stand-in's meaning, or the key itself.
KeyCode meantKey(KeyCode decoded);

}  // namespace vx::platform
