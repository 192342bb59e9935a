// Choosing what to search: one database of the catalog, or several tagged
// ones searched together under the name "KALVERO". Shown before the first
// search and after F9; with a single database nothing is asked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "search/catalog/database_catalog.h"
#include "search/record_source.h"
#include "ui/surface.h"

namespace vx {

inline constexpr std::uint32_t kMaxDatabases = 100;
// Below this much free memory no database is opened at all.
inline constexpr std::uint32_t kMemoryToLoadDatabase = 716800;
// What each database of a merged search may need.
inline constexpr std::uint32_t kMemoryPerTaggedDatabase = 1572864;

struct DatabaseChoice {
    // Kept: Esc on a selection opened from the search screen, which goes
    // on with the database it had.
    enum class Outcome { Opened, NoneFound, Left, Kept };
    Outcome outcome = Outcome::Left;
    std::unique_ptr<RecordSource> source;
    std::string name;  // the title to show, or "KALVERO"
};

// How many entries may be tagged with this much memory free: at least one.
std::uint32_t maxTaggedFor(std::uint32_t availableBytes);

// Scans the catalog and lets the user choose. A database that cannot be
// opened is reported in the window, and the choice starts again. With too
// little memory the program ends (status 1) with a message.
//
// releaseCurrent, when given, closes the database the search screen has
// open (F9): it is called just before the chosen one opens, so the two are
// never open together, and until then Esc answers Kept. When memory is
// too short to open another beside it, it is called at once.
DatabaseChoice selectDatabase(Surface& screen, DatabaseCatalog& catalog, std::string_view exitPassword,
                              std::function<void()> releaseCurrent = {});

}  // namespace vx
