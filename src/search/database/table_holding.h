// How a database holds its two large tables (towns and streets): whole in
// memory, as an in-memory copy of the file, or read from disk entry by entry.
#pragma once

#include <cstdint>

#include "search/database/database_files.h"

namespace vx {

// The choice (Whole, MemoryFile or Disk) for a table file of fileLength bytes
// and entries entries when available bytes of the budget are free. Besides the free-memory
// thresholds of the database file set, a table is taken into memory only when the memory it needs
// fits twice into what is free, so a large table cannot exhaust the budget.
TableHolding chooseTableHolding(std::uint32_t available, std::uint32_t fileLength,
                                std::int32_t entries);

// Memory a table held whole is reckoned to take: its entries decompressed
// (front coding rarely saves more than two thirds) and one slot per entry.
std::uint64_t wholeTableEstimate(std::uint32_t fileLength, std::int32_t entries);

}  // namespace vx
