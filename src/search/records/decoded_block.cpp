#include "search/records/decoded_block.h"

#include "search/records/chunk_directory.h"

namespace vx {

void DecodedBlock::decode(BlockCursor& cursor, std::int32_t block, std::span<const unsigned char> bytes,
                          std::int32_t firstRecord, std::int32_t endRecord, std::size_t byteLimit) {
    block_ = block;
    first_ = firstRecord;
    complete_ = true;
    bytes_.clear();
    starts_.assign(1, 0);
    kept_.clear();
    cursor.start(bytes, firstRecord, endRecord);
    while (cursor.next()) {
        std::span<const unsigned char> record = cursor.record();
        if (bytes_.size() + record.size() > byteLimit) {
            complete_ = false;
            break;
        }
        bytes_.insert(bytes_.end(), record.begin(), record.end());
        starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
        kept_.push_back(cursor.keptPrefix());
    }
    cursor.stop();
}

std::int32_t DecodedBlock::lowerBound(std::span<const unsigned char> key) const {
    std::int32_t low = first_;
    std::int32_t high = endRecord();
    while (low < high) {
        std::int32_t middle = low + (high - low) / 2;
        if (compareRecords(record(middle), key) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace vx
