#include "search/records/keyed_file_parameters.h"

#include <array>

namespace vx {

namespace {

// The items in their order under the file's number, all but the key coding.
using NumberItem = std::int32_t KeyedFileParameters::*;
constexpr std::array<NumberItem, 8> kNumberItems = {
    &KeyedFileParameters::directoryOffset,  &KeyedFileParameters::blocksPerChunk,     &KeyedFileParameters::unused,
    &KeyedFileParameters::directoryEntries, &KeyedFileParameters::directoryEntrySize, &KeyedFileParameters::recordCount,
    &KeyedFileParameters::blockCount,       &KeyedFileParameters::blockSize,
};
constexpr std::uint16_t kKeyCodingItem = 8;

}  // namespace

KeyedFileParameters KeyedFileParameters::fromInfo(const InfoFile& info, std::uint16_t fileNumber) {
    const std::uint32_t absent = 0xFFFFFFFFu;
    KeyedFileParameters p;
    for (std::size_t item = 0; item < kNumberItems.size(); ++item) {
        p.*kNumberItems[item] =
            static_cast<std::int32_t>(info.getNumber(fileNumber, static_cast<std::uint16_t>(item), absent));
    }
    p.nibbleCoding = (info.getNumber(fileNumber, kKeyCodingItem, 0) & 0xFFu) != 0;
    return p;
}

void KeyedFileParameters::toInfo(InfoFile& info, std::uint16_t fileNumber) const {
    for (std::size_t item = 0; item < kNumberItems.size(); ++item) {
        info.setNumber(fileNumber, static_cast<std::uint16_t>(item),
                       static_cast<std::uint32_t>(this->*kNumberItems[item]));
    }
    info.setNumber(fileNumber, kKeyCodingItem, nibbleCoding ? 1 : 0);
}

}  // namespace vx
