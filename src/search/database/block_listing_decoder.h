// Decodes every record of the blocks a scan hands it into a listing, with
// a cursor of its own over the block's bytes, and hands each listing on
// with the run it belongs to; nothing is let through as bytes. As on a read
// of the file one record after another, a record that does not decode is
// passed over, noted as damage of its run, and lengths that do not decode
// end the block.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "search/database/listing_codec.h"
#include "search/listing_record.h"
#include "search/records/block_cursor.h"
#include "search/records/parallel_scan.h"

namespace vx {

class BlockListingDecoder : public ParallelScan::BlockTest {
public:
    // Called on the scan's thread, a run's listings in file order.
    using Decoded = std::function<void(std::size_t run, const ListingRecord& listing)>;

    // Blocks of blockSize bytes in the file's coding. The codec is one that
    // several threads may use at once (ListingCodec::sharedForReading);
    // metDamage holds a flag for each run of the scan. All three outlive
    // the decoder.
    BlockListingDecoder(bool nibbleCoding, std::uint32_t blockSize, ListingCodec& codec, const Decoded& decoded,
                        std::span<bool> metDamage);

    void startRun(std::size_t run) override { run_ = run; }
    bool test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
              PassedRecords& passed) override;

private:
    BlockCursor cursor_;
    ListingCodec& codec_;
    const Decoded& decoded_;
    std::span<bool> metDamage_;
    std::size_t run_ = 0;
    ListingRecord listing_;
};

}  // namespace vx
