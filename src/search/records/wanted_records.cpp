#include "search/records/wanted_records.h"

#include <algorithm>

namespace vx {

WantedRecords::WantedRecords(bool nibbleCoding, std::uint32_t blockSize, std::span<const std::int32_t> wanted)
    : cursor_(nibbleCoding, blockSize), wanted_(wanted) {}

bool WantedRecords::wantsAnyOf(std::int32_t firstRecord, std::int32_t endRecord) const {
    const auto found = std::lower_bound(wanted_.begin(), wanted_.end(), firstRecord);
    return found != wanted_.end() && *found < endRecord;
}

bool WantedRecords::test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                         PassedRecords& passed) {
    auto next = std::lower_bound(wanted_.begin(), wanted_.end(), firstRecord);
    if (next == wanted_.end() || *next >= endRecord) return true;
    // Front coding rebuilds each record from the one before: the cursor
    // steps through the block up to the last wanted record.
    cursor_.start(block, firstRecord, endRecord);
    while (next != wanted_.end() && *next < endRecord) {
        if (!cursor_.next()) return false;
        if (cursor_.number() == *next) {
            passed.add(*next, cursor_.record());
            ++next;
        }
    }
    return true;
}

}  // namespace vx
