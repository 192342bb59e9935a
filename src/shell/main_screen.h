// The screen the shell works on: the screen surface, its three windows and
// the empty search screen drawn on them.
#pragma once

#include <cstdint>
#include <string>

#include "base/platform/console.h"
#include "shell/shell_session.h"

namespace vx {

inline constexpr const char* kTitleLine =
    "Vorlaxen v3.1h                                                           F1=Help";

// The title row for a screen of this width: the title line as it is at 80
// columns; on a wider screen its last word stays at the right edge.
std::string titleLine(std::uint32_t width);

// Takes the screen over (saved, blanked, cursor hidden) and makes the form,
// panel and list windows.
void createMainScreen(ShellSession& session, platform::Console& console);
// (Re)creates the list window for the screen's current size: the screen's
// width, from row 11 down; the list shows its height less 2 lines.
void createListWindow(ShellSession& session);
// (Re)creates the panel and list windows for the screen's current size:
// the panel takes the columns right of the form, the list every column.
void layOutWindows(ShellSession& session);
// The three boxes and the title line, before anything is searched.
void drawEmptySearchScreen(ShellSession& session);
// Destroys the form, list and panel windows and the screen surface, which
// gives the screen back as it was.
void closeMainScreen(ShellSession& session);

}  // namespace vx
