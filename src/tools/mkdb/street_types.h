// Street types (the suffix words of a street name: AVENUE, ST, BOULEVARD)
// and their standard abbreviations: the US Postal Service's list of street
// suffixes with its common spellings, and the common Canadian types.
#pragma once

#include <optional>
#include <string_view>

namespace vx::mkdb {

// The standard abbreviation of a street type written in full or in any of
// its common short forms (AVENUE, AV, AVE -> AVE), in stored letters; nothing
// when the word is not a street type.
std::optional<std::string_view> standardStreetType(std::string_view word);

}  // namespace vx::mkdb
