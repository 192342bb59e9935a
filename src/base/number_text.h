// Counts written for people: 1,380 with thousands separators, and, where
// the room is short, 150.0M or 12.3K.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// 0, 999, 1,000, 150,000,000.
std::string groupedNumber(std::uint64_t n);

// Below 10,000 the number itself; above, thousands (K), millions (M) or
// billions (G) with one decimal, cut rather than rounded up, so that a
// position never reads as more than the count it is part of: 12.3K,
// 149.9M, 150.0M.
std::string shortNumber(std::uint64_t n);

}  // namespace vx
