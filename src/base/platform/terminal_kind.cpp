#include "base/platform/terminal_kind.h"

#include <cstring>

#include <curses.h>
#include <term.h>

namespace vx::platform {

namespace {

bool hasCapability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    // (char*)-1 is terminfo's answer for a name that is no string capability.
    return value != nullptr && value != reinterpret_cast<const char*>(-1) &&  // NOLINT(performance-no-int-to-ptr)
           *value != '\0';
}

}  // namespace

std::string terminalKindProblem(const char* term) {
    const std::string suggestion =
        ": run it in a terminal that can (xterm, tmux, the Linux console) or set TERM to "
        "the terminal's kind, such as xterm-256color";
    if (term == nullptr || *term == '\0') {
        return "vorlaxen: this terminal (TERM not set) cannot show the full screen" + suggestion;
    }
    const std::string named = std::string("TERM=") + term;
    if (std::strcmp(term, "dumb") == 0) {
        return "vorlaxen: this terminal (" + named + ") cannot show the full screen" + suggestion;
    }
    int error = 0;
    if (setupterm(term, -1, &error) != OK) {
        if (error == 0) {
            return "vorlaxen: the terminal kind " + named +
                   " is unknown here (no terminfo entry for it): set TERM to a kind this system knows, such as "
                   "xterm-256color, or install the entry (ncurses-term)";
        }
        return "vorlaxen: no terminal database (terminfo) was found to look up " + named;
    }
    // The screen is drawn by moving the cursor; a terminal that cannot
    // move it (or clear the screen) cannot show it.
    bool able = hasCapability("cup") && hasCapability("clear");
    del_curterm(cur_term);
    if (!able) {
        return "vorlaxen: this terminal (" + named + ") cannot show the full screen: it cannot place the cursor" +
               suggestion.substr(suggestion.find(" or set"));
    }
    return {};
}

}  // namespace vx::platform
