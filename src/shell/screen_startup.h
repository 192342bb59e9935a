// The start-up from the moment the program takes the screen over: the main
// screen, the opening screen, the settings, the search screen's parts and
// its command loop.
#pragma once

#include "base/platform/console.h"
#include "shell/shell_session.h"

namespace vx {

// Creates the main screen and shows the opening screen. False when the user
// left there; the screen has then been given back already.
bool openScreens(ShellSession& session, platform::Console& console);

// Loads the settings, takes the list display mode from them and draws the
// empty search screen.
void prepareSearchScreen(ShellSession& session);

// The search form, the result ring, the tagged entry set and the database
// catalog.
void createSearchParts(ShellSession& session);

// The line on standard error after the terminal is given back when no
// database was found: which drives were searched and how to name others.
std::string noDatabaseMessage(std::string_view drivesSearched);
// The same when --db named the place.
std::string noDatabaseAtPlaceMessage(std::string_view place);

// Everything from taking the screen over to the end of the process, on the
// real terminal. Never returns. Without a terminal it says so on standard
// error and ends with status 1; so it does when no database was found.
[[noreturn]] void runOnTerminal(ShellSession& session);

}  // namespace vx
