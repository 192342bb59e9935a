// The residential databases carry no state index of their own; a state can
// still be inferred from a telephone area code or from the first two digits
// of a zip code through these two fixed tables.
#pragma once

#include <string_view>

namespace vx {

// The state of a three-digit area code, or null when the table lacks it.
// The table is searched from its start; the first equal code wins.
const char* stateOfAreaCode(std::string_view areaCode);

// The state of a two-digit zip prefix (0-99), or null when none is listed.
const char* stateOfZipPrefix(int prefix);

}  // namespace vx
