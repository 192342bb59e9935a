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
// Inline, as a hint that keeps it inside the walk's loop over the records.
template <bool NibbleCoding>
inline bool readLengths(const unsigned char*& at, const unsigned char* end, std::uint32_t& prefix,
                        std::uint32_t& suffix) {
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

// Copies the suffix of a record behind the bytes it keeps; a short one as
// one wide copy, which the room behind the rebuilt record allows.
inline void copySuffix(unsigned char* to, const unsigned char* from, std::uint32_t suffix, const unsigned char* end) {
    if (suffix <= kWideCopy && end - from >= std::ptrdiff_t(kWideCopy)) {
        std::memcpy(to, from, kWideCopy);
    } else {
        std::memcpy(to, from, suffix);
    }
}

// Copies of the suffix only what the name takes, a wide copy at a time,
// and gives the length of the name's part of it. Where the block has the
// room, the name's bytes are told from the block's own, so that the copy
// just made is not read back at once.
inline std::uint32_t copyNameOfSuffix(unsigned char* to, const unsigned char* from, std::uint32_t suffix,
                                      const unsigned char* end) {
    std::uint32_t copied = 0;
    while (copied < suffix) {
        const std::uint32_t step = std::min(kWideCopy, suffix - copied);
        std::uint32_t run;
        if (end - (from + copied) >= std::ptrdiff_t(kWideCopy)) {
            run = markedRun(from + copied, step);  // reads no more than the wide copy
            std::memcpy(to + copied, from + copied, kWideCopy);
        } else {
            std::memcpy(to + copied, from + copied, step);
            run = markedRun(to + copied, step);
        }
        copied += run;
        if (run < step) break;
    }
    return copied;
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
    return walk<true>(block, firstRecord, endRecord,
                      [&](std::int32_t n, bool holds, std::span<const unsigned char> record) {
        if (holds) passed.add(n, record);
        return true;
    });
}

std::int32_t BlockNameFilter::firstToRead(std::span<const unsigned char> block, std::int32_t firstRecord,
                                          std::int32_t endRecord, std::int32_t from) {
    std::int32_t found = endRecord;
    std::int32_t next = firstRecord;  // the record the walk rebuilds next
    const bool rebuilt = walk<false>(block, firstRecord, endRecord, [&](std::int32_t n, bool holds, auto) {
        next = n + 1;
        if (n < from || !holds) return true;
        found = n;
        return false;
    });
    return rebuilt ? found : std::max(next, from);
}

std::int32_t BlockNameFilter::lastToRead(std::span<const unsigned char> block, std::int32_t firstRecord,
                                         std::int32_t endRecord, std::int32_t upTo) {
    std::int32_t found = firstRecord - 1;
    const bool rebuilt = walk<false>(block, firstRecord, endRecord, [&](std::int32_t n, bool holds, auto) {
        if (holds) found = n;
        return n < upTo;
    });
    return rebuilt ? found : upTo;
}

template <bool WholeRecords, typename Visit>
bool BlockNameFilter::walk(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                           Visit&& visit) {
    if (nibbleCoding_) return walkCoded<true, WholeRecords>(block, firstRecord, endRecord, visit);
    return walkCoded<false, WholeRecords>(block, firstRecord, endRecord, visit);
}

template <bool NibbleCoding, bool WholeRecords, typename Visit>
bool BlockNameFilter::walkCoded(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                                Visit& visit) {
    if (block.size() < 2) return firstRecord >= endRecord;
    const unsigned char* at = block.data() + 2;  // past the record count
    const unsigned char* const end = block.data() + block.size();
    unsigned char* const record = record_.data();
    const std::uint32_t patternLength = static_cast<std::uint32_t>(pattern_.size());
    std::uint32_t length = 0;       // of the record rebuilt last
    std::uint32_t nameLength = 0;   // of its name
    std::uint32_t hitEnd = kNoHit;  // of the first occurrence in its name
    for (std::int32_t n = firstRecord; n < endRecord; ++n) {
        std::uint32_t prefix;
        std::uint32_t suffix;
        if (!readLengths<NibbleCoding>(at, end, prefix, suffix)) return false;
        if (prefix > length || suffix > capacity_ - prefix || suffix > std::size_t(end - at)) return false;
        if constexpr (WholeRecords) copySuffix(record + prefix, at, suffix, end);
        if (prefix <= nameLength) {
            if constexpr (WholeRecords) {
                nameLength = prefix + markedRun(record + prefix, suffix);
            } else {
                nameLength = prefix + copyNameOfSuffix(record + prefix, at, suffix, end);
            }
            if (hitEnd > prefix) {
                hitEnd = firstHitEnd(prefix >= patternLength ? prefix - patternLength + 1 : 0, nameLength);
            }
        }
        at += suffix;
        length = prefix + suffix;
        const std::uint32_t rebuilt = WholeRecords ? length : nameLength;
        if (!visit(n, hitEnd != kNoHit, std::span<const unsigned char>(record, rebuilt))) return true;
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
        std::uint64_t candidates =
            zeroBytes((wordAt(name + start) ^ firstBytes_) | (wordAt(name + start + patternLength - 1) ^ lastBytes_));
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
