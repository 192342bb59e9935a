/*
 * Picks the most memory-hungry holding that free memory allows, falling back step by step to disk.
 */
#include "search/database/table_holding.h"

namespace vx {

std::uint64_t wholeTableEstimate(std::uint32_t fileLength, std::int32_t entries) {
    std::uint64_t slots = entries > 0 ? static_cast<std::uint64_t>(entries) * 8 : 0;
    return 3ull * fileLength + slots;
}

TableHolding chooseTableHolding(std::uint32_t available, std::uint32_t fileLength, std::int32_t entries) {
    std::uint64_t room = available / 2;
    // With 1257472 bytes free, room is 628736; a 150000-byte file of 20000 entries needs 610000,
    // so it is held whole.
    if (available >= kTablesInMemory && wholeTableEstimate(fileLength, entries) <= room) {
        return TableHolding::Whole;
    }
    if (available >= kTablesAsMemoryFiles && fileLength <= room) return TableHolding::MemoryFile;
    return TableHolding::Disk;
}

}  // namespace vx
