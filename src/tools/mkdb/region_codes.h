// US states and Canadian provinces and territories: their names against
// the two-letter codes the databases store.
#pragma once

#include <string>
#include <string_view>

namespace vx::mkdb {

// The code for a state or province given by its name (NEW YORK, QUEBEC),
// with or without full stops (N.Y.), in stored letters. Newfoundland and
// Labrador is NF, as the data holds it, and NL is read as NF. Any other
// text is returned as it was, for the listing check to judge.
std::string regionCode(std::string_view text);

}  // namespace vx::mkdb
