// The pick list: a window over the screen that offers the entries of a
// table, narrowed by a filter text the user edits at its top: the list is
// filtered again after every key that changes the text, so it narrows as
// the user types and widens again with Backspace. Up, Down, PgUp and PgDn
// move the highlight; Enter takes the highlighted entry's code, Esc gives
// up. The frame shows the table's title and how many of its entries are
// listed ("12 of 1,088").
#pragma once

#include <string>
#include <string_view>

#include "ui/pick_entries.h"
#include "ui/surface.h"

namespace vx {

// The chosen entry's code; empty after Esc or when nothing was listed. The
// starting filter is applied before the first key is read. The screen under
// the window is put back; the table keeps the last filter applied.
std::string pickFromTable(Surface& screen, PickEntries& table, std::string_view title, std::string_view startFilter);

}  // namespace vx
