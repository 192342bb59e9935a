// The nine layout numbers of a keyed record file. They are not in the file:
// the database's information file holds them as items 0 to 8 under the
// file's number. The builder files them there (toInfo) and the reader takes
// them back (fromInfo).
#pragma once

#include <cstdint>

#include "base/info_file.h"

namespace vx {

struct KeyedFileParameters {
    std::int32_t directoryOffset = -1;
    std::int32_t blocksPerChunk = -1;
    std::int32_t unused = -1;
    std::int32_t directoryEntries = -1;
    std::int32_t directoryEntrySize = -1;
    std::int32_t recordCount = -1;
    std::int32_t blockCount = -1;
    std::int32_t blockSize = -1;
    bool nibbleCoding = false;  // only the low 8 bits of item 8 count

    // Reads items (fileNumber, 0..8); a missing item keeps its default.
    static KeyedFileParameters fromInfo(const InfoFile& info, std::uint16_t fileNumber);
    // Files the nine items under fileNumber, each as a 32-bit number.
    void toInfo(InfoFile& info, std::uint16_t fileNumber) const;
};

}  // namespace vx
