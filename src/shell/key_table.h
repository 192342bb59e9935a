// Keys bound to commands, one table per focus of the search screen plus one
// for the keys valid in both. A row is one key, its command and the help
// line shown for it; a command draws the small things it changes itself and
// says what else the pass must redraw once all its actions are done.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/platform/console_keys.h"

namespace vx {

class SearchScreen;

enum Redraw : std::uint32_t {
    RedrawNothing = 0,
    // The list box with every line of the page (and the empty-result
    // message when the page is empty).
    RedrawListPage = 1u << 0,
    // Both frames in the attributes of the focus (after a dialog closed).
    RedrawFrames = 1u << 1,
};

using Command = std::uint32_t (*)(SearchScreen& screen);

struct KeyCommand {
    KeyCode key;
    Command run;
    const char* help;
};

using KeyTable = std::span<const KeyCommand>;

// The row of the key, or null.
const KeyCommand* findCommand(KeyTable table, KeyCode key);

// One line per row that has a help text: the key's name, its stand-in in
// parentheses where it has one, and the help text ("Alt-F5 (Alt-5)  browse
// ..."), so help shown for a table always matches what the table does.
std::vector<std::string> keyHelpLines(KeyTable table);

// F10, Ctrl-C, and q in the list: the exit question.
std::uint32_t askToLeave(SearchScreen& screen);

// The tables of the search screen.
KeyTable formKeys();
KeyTable listKeys();
// The mouse's click in the result list (the click's cell from the console).
std::uint32_t clickListLine(SearchScreen& s);
KeyTable commonKeys();

}  // namespace vx
