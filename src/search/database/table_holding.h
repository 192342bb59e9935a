// How a database holds its two large tables (towns and streets): whole in
// memory, as an in-memory copy of the file, or read from disk entry by entry.
#pragma once

#include <cstdint>

namespace vx {

// How the town and street tables are held: chosen by the free memory when
// the table is opened, or fixed by the caller.
enum class TableHolding : std::uint8_t { ByFreeMemory, Whole, MemoryFile, Disk };

// Free memory from which the town and street tables are held whole, and
// from which they are kept as in-memory copies of their files; below that
// they are read from disk.
inline constexpr std::uint32_t kTablesInMemory = 1257472;
inline constexpr std::uint32_t kTablesAsMemoryFiles = 614400;

// The choice (Whole, MemoryFile or Disk) for a table file of fileLength bytes
// and entries entries when available bytes of the budget are free. Besides the free-memory
// thresholds above, a table is taken into memory only when the memory it needs
// fits twice into what is free, so a large table cannot exhaust the budget.
TableHolding chooseTableHolding(std::uint32_t available, std::uint32_t fileLength, std::int32_t entries);

// Memory a table held whole is reckoned to take: its entries decompressed
// (front coding rarely saves more than two thirds) and one slot per entry.
std::uint64_t wholeTableEstimate(std::uint32_t fileLength, std::int32_t entries);

}  // namespace vx
