#include "search/records/block_name_filter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/byte_reader.h"

namespace vx {

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kTopBits = 0x8080808080808080u;
constexpr std::uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7Fu;

// Copies of a short suffix move this many bytes at once, whatever its length.
constexpr std::uint32_t kWideCopy = 16;
// Room behind the rebuilt record for the wide copies and the word reads.
constexpr std::size_t kRecordSlack = 2 * kWideCopy;

// Eight bytes with the first of them in the lowest bits, so that the lowest
// set bit of a mask tells the first byte that has the property.
std::uint64_t wordAt(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) swapped |= ((word >> (8 * i)) & 0xFF) << (8 * (7 - i));
        word = swapped;
    }
    return word;
}

// The top bit of every byte of the word that is 0, and no other bit: the
// low seven bits cannot carry into the next byte.
std::uint64_t zeroBytes(std::uint64_t word) {
    return ~(((word & kLowSevenBits) + kLowSevenBits) | word | kLowSevenBits);
}

// Which byte of a word is the first whose top bit the mask sets.
std::uint32_t firstFlaggedByte(std::uint64_t mask) { return static_cast<std::uint32_t>(std::countr_zero(mask)) / 8; }

// How many of the first `limit` bytes carry their top bit, counted up to
// the first that does not. Reads whole words, up to 7 bytes past limit.
std::uint32_t markedRun(const unsigned char* at, std::uint32_t limit) {
    std::uint32_t run = 0;
    while (run < limit) {
        const std::uint64_t unmarked = ~wordAt(at + run) & kTopBits;
        if (unmarked != 0) return std::min(limit, run + firstFlaggedByte(unmarked));
        run += 8;
    }
    return limit;
}

// The two lengths in front of a record; false when they run past the block.
template <bool NibbleCoding>
bool readLengths(const unsigned char*& at, const unsigned char* end, std::uint32_t& prefix, std::uint32_t& suffix) {
    if constexpr (NibbleCoding) {
        if (at == end) return false;
        const std::uint32_t head = *at++;
        prefix = head >> 4;
        suffix = head & 0x0F;
        if (prefix == 0) {
            if (at == end) return false;
            prefix = *at++;
        }
        if (suffix == 0) {
            if (at == end) return false;
            suffix = *at++;
        }
        return true;
    } else {
        return takeByteCodedLength(at, end, prefix) && takeByteCodedLength(at, end, suffix);
    }
}

}  // namespace

BlockNameFilter::BlockNameFilter(bool nibbleCoding, std::uint32_t blockSize, std::span<const unsigned char> pattern)
    : nibbleCoding_(nibbleCoding),
      capacity_(blockSize),
      pattern_(pattern.begin(), pattern.end()),
      firstBytes_(kLowBits * pattern.front()),
      lastBytes_(kLowBits * pattern.back()),
      record_(std::size_t(blockSize) + kRecordSlack, 0) {}

bool BlockNameFilter::test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                           PassedRecords& passed) {
    if (nibbleCoding_) return testBlock<true>(block, firstRecord, endRecord, passed);
    return testBlock<false>(block, firstRecord, endRecord, passed);
}

template <bool NibbleCoding>
bool BlockNameFilter::testBlock(std::span<const unsigned char> block, std::int32_t firstRecord,
                                std::int32_t endRecord, PassedRecords& passed) {
    if (block.size() < 2) return firstRecord >= endRecord;
    const unsigned char* at = block.data() + 2;  // past the record count
    const unsigned char* const end = block.data() + block.size();
    unsigned char* const record = record_.data();
    const std::uint32_t patternLength = static_cast<std::uint32_t>(pattern_.size());
    std::uint32_t length = 0;      // of the record rebuilt last
    std::uint32_t nameLength = 0;  // of its name
    std::uint32_t hitEnd = kNoHit;  // of the first occurrence in its name
    for (std::int32_t n = firstRecord; n < endRecord; ++n) {
        std::uint32_t prefix;
        std::uint32_t suffix;
        if (!readLengths<NibbleCoding>(at, end, prefix, suffix)) return false;
        if (prefix > length || suffix > capacity_ - prefix || suffix > std::size_t(end - at)) return false;
        if (suffix <= kWideCopy && end - at >= std::ptrdiff_t(kWideCopy)) {
            std::memcpy(record + prefix, at, kWideCopy);
        } else {
            std::memcpy(record + prefix, at, suffix);
        }
        at += suffix;
        length = prefix + suffix;
        if (prefix <= nameLength) {
            nameLength = prefix + markedRun(record + prefix, suffix);
            if (hitEnd > prefix) {
                hitEnd = firstHitEnd(prefix >= patternLength ? prefix - patternLength + 1 : 0, nameLength);
            }
        }
        if (hitEnd != kNoHit) passed.add(n, {record, length});
    }
    return true;
}

// Eight starting positions at a time: a word of the name from the first
// position and one from the pattern's length further on, compared with the
// pattern's first and last byte; the bytes between are compared only where
// both agree.
std::uint32_t BlockNameFilter::firstHitEnd(std::uint32_t from, std::uint32_t nameLength) const {
    const std::uint32_t patternLength = static_cast<std::uint32_t>(pattern_.size());
    if (nameLength < patternLength || from > nameLength - patternLength) return kNoHit;
    const std::uint32_t lastStart = nameLength - patternLength;
    const unsigned char* const name = record_.data();
    const std::size_t middle = patternLength >= 2 ? patternLength - 2 : 0;
    for (std::uint32_t start = from; start <= lastStart; start += 8) {
        std::uint64_t candidates = zeroBytes((wordAt(name + start) ^ firstBytes_) |
                                             (wordAt(name + start + patternLength - 1) ^ lastBytes_));
        if (lastStart - start < 7) candidates &= (std::uint64_t(1) << (8 * (lastStart - start + 1))) - 1;
        while (candidates != 0) {
            const std::uint32_t at = start + firstFlaggedByte(candidates);
            if (std::memcmp(name + at + 1, pattern_.data() + 1, middle) == 0) return at + patternLength;
            candidates &= candidates - 1;
        }
    }
    return kNoHit;
}

}  // namespace vx
