// Sizes shared by the bit-string indexes.
#pragma once

#include <cstdint>

namespace vx::postings {

// A record number of the main record file inside a bit string.
constexpr std::uint32_t kPostingBits = 25;
// Fewer bits than this at the end of an entry are padding.
constexpr std::uint32_t kPaddingLimit = 9;

}  // namespace vx::postings
