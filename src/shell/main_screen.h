// The screen the shell works on: the screen surface, its three windows and
// the empty search screen drawn on them.
#pragma once

#include "base/platform/console.h"
#include "shell/shell_session.h"

namespace vx {

inline constexpr const char* kTitleLine =
    "Vorlaxen v3.1h                                                           F1=Help";

// Takes the screen over (saved, blanked, cursor hidden) and makes the form,
// panel and list windows.
void createMainScreen(ShellSession& session, platform::Console& console);
// (Re)creates the list window for the screen's current height; the list
// shows its height less 2 lines.
void createListWindow(ShellSession& session);
// The three boxes and the title line, before anything is searched.
void drawEmptySearchScreen(ShellSession& session);
// Destroys the form, list and panel windows and the screen surface, which
// gives the screen back as it was.
void closeMainScreen(ShellSession& session);

}  // namespace vx
