// A block test of a scan that lets through the records of a list of record
// numbers and no others: chunks and blocks that hold none of them are
// passed over without rebuilding a record, so a scan for a few records
// scattered over a file costs little more than the blocks that hold them.
#pragma once

#include <cstdint>
#include <span>

#include "search/records/block_cursor.h"
#include "search/records/parallel_scan.h"

namespace vx {

class WantedRecords : public ParallelScan::BlockTest {
public:
    // Blocks of blockSize bytes in the file's coding; the record numbers in
    // ascending order, which outlive the test.
    WantedRecords(bool nibbleCoding, std::uint32_t blockSize, std::span<const std::int32_t> wanted);

    bool wantsAnyOf(std::int32_t firstRecord, std::int32_t endRecord) const override;
    // Adds the wanted records of the block; false when lengths that do not
    // decode end the block before the last of them.
    bool test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
              PassedRecords& passed) override;

private:
    BlockCursor cursor_;
    std::span<const std::int32_t> wanted_;
};

}  // namespace vx
