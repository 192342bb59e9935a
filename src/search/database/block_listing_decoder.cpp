#include "search/database/block_listing_decoder.h"

namespace vx {

BlockListingDecoder::BlockListingDecoder(bool nibbleCoding, std::uint32_t blockSize, ListingCodec& codec,
                                         const Decoded& decoded, std::span<bool> metDamage)
    : cursor_(nibbleCoding, blockSize), codec_(codec), decoded_(decoded), metDamage_(metDamage) {}

bool BlockListingDecoder::test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                               PassedRecords&) {
    cursor_.start(block, firstRecord, endRecord);
    while (cursor_.next()) {
        listing_.clear();
        if (!codec_.decode(cursor_.record(), listing_)) {
            metDamage_[run_] = true;
            continue;
        }
        listing_.setRecordNumber(cursor_.number());
        listing_.valid = 1;
        decoded_(run_, listing_);
    }
    return cursor_.number() + 1 >= endRecord;
}

}  // namespace vx
