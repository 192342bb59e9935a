#include "search/formats/table_keeping.h"

#include "base/file_stream.h"
#include "base/memory.h"
#include "search/records/keyed_record_file.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/memory_string_table.h"

namespace vx {

std::uint64_t wholeTableEstimate(std::uint32_t fileLength, std::int32_t entries) {
    std::uint64_t slots = entries > 0 ? static_cast<std::uint64_t>(entries) * 8 : 0;
    return 3ull * fileLength + slots;
}

TableKeeping chooseTableKeeping(std::uint32_t available, std::uint32_t fileLength,
                                std::int32_t entries) {
    std::uint64_t room = available / 2;
    if (available >= kWholeTableFreeMemory && wholeTableEstimate(fileLength, entries) <= room) {
        return TableKeeping::Whole;
    }
    if (available >= kMemoryFileFreeMemory && fileLength <= room) return TableKeeping::MemoryFile;
    return TableKeeping::Disk;
}

std::unique_ptr<StringTable> openLargeTable(const std::string& logicalName, const InfoFile& info,
                                            std::uint16_t fileNumber) {
    std::uint32_t fileLength = FileStream(logicalName, 0, OpenMode::Read).length();
    std::int32_t entries = KeyedRecordFile::Parameters::fromInfo(info, fileNumber).recordCount;
    switch (chooseTableKeeping(memoryStatistics().available, fileLength, entries)) {
        case TableKeeping::Whole:
            return MemoryStringTable::load(logicalName, info, fileNumber);
        case TableKeeping::MemoryFile:
            return DiskStringTable::open(logicalName, info, fileNumber,
                                         DiskStringTable::Backing::Memory);
        case TableKeeping::Disk:
            break;
    }
    return DiskStringTable::open(logicalName, info, fileNumber, DiskStringTable::Backing::File);
}

}  // namespace vx
