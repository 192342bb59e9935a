// The notice that a newer edition of the database is out, shown in the
// panel when the keyboard has been idle and the database is old.
#pragma once

#include <cstdint>
#include <string_view>

#include "search/record_source.h"
#include "ui/surface.h"

namespace vx {

// Days (in date-stamp units) a database may be older than today.
inline constexpr std::uint32_t kUpdateAge = 155;

// Whether a database of this stamp is due for the notice; the stamps are
// compared unsigned, as a stamp that is not a date (negative) counts as
// very new.
bool updateNoticeDue(std::int32_t today, std::int32_t databaseStamp);

void drawUpdateNotice(Surface& panel, std::string_view distributorPhone);

// Draws the notice when the source is due for it; true when it was drawn.
bool checkForUpdateNotice(Surface& panel, RecordSource& source, std::string_view distributorPhone);

}  // namespace vx
