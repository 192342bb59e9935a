// After a search with a typed SIC code, the code is completed from the
// first listing found: the typed text is looked for at the start of one of
// the listing's comma-separated codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The whole code of the first of the listing's codes that begins with the
// typed text; an occurrence inside a code is passed over. nullopt when no
// code begins with it (or nothing was typed).
std::optional<std::string> completeSicCode(std::string_view typed, std::string_view sicCodes);

}  // namespace vx
