// The nine layout numbers of a keyed record file taken from the front of a
// fuzz input (4 bytes each, big-endian), as the keyed record file and the
// tables targets read them.
#pragma once

#include <span>

#include "fuzz_support.h"
#include "search/records/keyed_record_file.h"

namespace vx::fuzz {

inline KeyedRecordFile::Parameters takeParameters(std::span<const std::uint8_t>& input) {
    KeyedRecordFile::Parameters p;
    p.directoryOffset = static_cast<std::int32_t>(take32(input));
    p.blocksPerChunk = static_cast<std::int32_t>(take32(input));
    p.unused = static_cast<std::int32_t>(take32(input));
    p.directoryEntries = static_cast<std::int32_t>(take32(input));
    p.directoryEntrySize = static_cast<std::int32_t>(take32(input));
    p.recordCount = static_cast<std::int32_t>(take32(input));
    p.blockCount = static_cast<std::int32_t>(take32(input));
    p.blockSize = static_cast<std::int32_t>(take32(input));
    p.nibbleCoding = (take32(input) & 0xFF) != 0;
    return p;
}

}  // namespace vx::fuzz
