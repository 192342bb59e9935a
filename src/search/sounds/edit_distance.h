// How far apart two spellings are: the optimal-string-alignment form of the
// Damerau-Levenshtein distance, counting an insertion, a deletion, a
// substitution or a transposition of two adjacent letters as one edit, no
// part of the text being edited twice (so CA -> ABC is 3, not 2).
#pragma once

#include <cstddef>
#include <string_view>

namespace vx {

std::size_t editDistance(std::string_view a, std::string_view b);

// Whether the distance is at most bound, answered without filling the whole
// table when the lengths alone, or a row of it, already say no.
bool withinEditDistance(std::string_view a, std::string_view b, std::size_t bound);

// The distance a misspelt word of this many characters may lie from a
// listing's word: none up to 3 characters, 1 up to 7, 2 from 8.
std::size_t spellingBound(std::size_t typedLength);

}  // namespace vx
