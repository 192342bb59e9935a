// Tests the stored names of a whole block of the main record file for a
// text, straight from the block's bytes: the records are rebuilt into one
// buffer, as the block cursor does, but each name is searched only where
// it can hold an occurrence the record before did not have.
//
// A stored name is the run of bytes with their top bit set at the front of
// a record, and the pattern is spelled the same way. Front coding keeps P
// bytes of the record before, so
//   - when P reaches past that record's name, the byte that ended it is kept
//     too: the name is the same, and so is the answer;
//   - when the first occurrence in the record before ends inside the kept
//     bytes, the record holds it as well;
//   - otherwise no occurrence ends inside the kept bytes, and one that starts
//     less than the pattern's length before their end is the earliest
//     possible.
// So a name is only searched from its last kept bytes on, and the search
// itself tests eight positions at a time on their first and last bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "search/records/parallel_scan.h"

namespace vx {

class BlockNameFilter : public ParallelScan::BlockTest {
public:
    // Blocks of blockSize bytes in the file's coding; the pattern (not
    // empty) with the top bit of every byte set.
    BlockNameFilter(bool nibbleCoding, std::uint32_t blockSize, std::span<const unsigned char> pattern);

    // Adds the records firstRecord up to endRecord of the block whose names
    // hold the pattern. Lengths that would run past the block or past a
    // record of blockSize bytes end the block there, as they end the block
    // cursor: false then.
    bool test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
              PassedRecords& passed) override;

    // For a scan that steps record by record and reads the records it
    // stops on itself: the first record numbered from `from` on (a record
    // of the block) that it must read, being the first whose name holds
    // the pattern or the first that does not rebuild (the read then meets
    // the damage); endRecord when there is neither.
    std::int32_t firstToRead(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                             std::int32_t from);
    // The same stepping backward from `upTo`: the last record up to it
    // whose name holds the pattern, or upTo itself when a record up to it
    // does not rebuild (nor then does any record after that one);
    // firstRecord - 1 when there is neither.
    std::int32_t lastToRead(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                            std::int32_t upTo);

private:
    // Rebuilds the records from firstRecord on, one after another, and
    // tells visit(number, whether its name holds the pattern, its bytes)
    // about each; visit answers false to stop there. False when a record
    // does not rebuild, which ends the walk before it. Without WholeRecords
    // only the names are rebuilt (all a later name can keep of a record
    // before it), and the bytes told are the name's.
    template <bool WholeRecords, typename Visit>
    bool walk(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord, Visit&& visit);
    template <bool NibbleCoding, bool WholeRecords, typename Visit>
    bool walkCoded(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                   Visit& visit);
    // Where the first occurrence of the pattern that starts at or after
    // `from` in the rebuilt name of nameLength bytes ends, or kNoHit.
    std::uint32_t firstHitEnd(std::uint32_t from, std::uint32_t nameLength) const;

    static constexpr std::uint32_t kNoHit = UINT32_MAX;

    const bool nibbleCoding_;
    const std::uint32_t capacity_;
    std::vector<unsigned char> pattern_;
    // The first and the last byte of the pattern in every byte of a word.
    std::uint64_t firstBytes_;
    std::uint64_t lastBytes_;
    // The record rebuilt last, with room behind it for whole-word reads and
    // copies past its end.
    std::vector<unsigned char> record_;
};

}  // namespace vx
