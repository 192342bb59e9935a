/*
 * Both look-ups work in two stages: a binary search over the directory entries picks one entry,
 * then chooseInEntry walks that entry and has firstChunkOf turn the position found there into a
 * chunk number of the file. Every read moves the one stream and reuses the member buffers, so a
 * view got from one probe must be used or copied before the next. A failed read or decode at any
 * stage gives up the whole look-up with nullopt. The last chunk key decoded and the last entry
 * resolved are remembered across calls to save reads.
 */
#include "search/records/probed_directory.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "search/records/descriptor_walker.h"

namespace vx {

namespace {

// The bytes a probe reads first, of an entry or of a block: enough for
// the first descriptor or record of the usual length; a longer one is read
// again whole.
constexpr std::uint32_t kProbeBytes = 256;
// An entry holds at most this many descriptors (its count is 16 bits).
constexpr std::int64_t kMostPerEntry = 0xFFFF;

}  // namespace

ProbedDirectory::ProbedDirectory(ByteStream& stream, BlockCursor& cursor, const Layout& layout)
    : stream_(stream), cursor_(cursor), layout_(layout) {}

// The buffer only grows, so it can be longer than count, with bytes of an earlier read behind the
// new ones; a short read counts as failure.
bool ProbedDirectory::readAt(std::uint64_t at, std::uint32_t count, BudgetVector<unsigned char>& into) {
    if (into.size() < count) into.resize(count);
    stream_.setPosition(static_cast<std::uint32_t>(at));
    return stream_.readBlock(into.data(), count) == count;
}

std::optional<ProbedDirectory::EntryStart> ProbedDirectory::readEntryStart(std::int32_t d, bool whole) {
    if (keyBuffer_.size() < layout_.blockSize) keyBuffer_.resize(layout_.blockSize);
    const std::uint64_t at = layout_.directoryOffset + std::uint64_t(d) * layout_.entrySize;
    const std::uint32_t count = whole ? layout_.entrySize : std::min(layout_.entrySize, kProbeBytes);
    if (!readAt(at, count, entry_)) return std::nullopt;
    DescriptorWalker walker(std::span<const unsigned char>(entry_.data(), count), keyBuffer_, layout_.blockSize, 0,
                            layout_.recordCount);
    // The short probe may cut the first descriptor in two, so a failure is final only once the
    // entire entry was read; the second call passes whole and cannot recurse again.
    if (!walker.next()) {
        if (whole || count == layout_.entrySize) return std::nullopt;
        return readEntryStart(d, true);
    }
    return EntryStart{walker.record(), walker.key()};
}

std::optional<std::int32_t> ProbedDirectory::entryFirstRecord(std::int32_t d) {
    if (d >= layout_.entryCount) return layout_.recordCount;
    const std::uint64_t at = layout_.directoryOffset + std::uint64_t(d) * layout_.entrySize;
    // Six bytes suffice: the 16-bit descriptor count and the 32-bit record number that opens the
    // first descriptor.
    const std::uint32_t count = std::min<std::uint32_t>(layout_.entrySize, 6);
    if (!readAt(at, count, entry_)) return std::nullopt;
    ByteReader reader(std::span<const unsigned char>(entry_.data(), count));
    const std::uint32_t descriptors = reader.u16();
    const std::uint32_t record = reader.u32();
    if (reader.failed() || descriptors == 0 || record >= std::uint32_t(layout_.recordCount)) return std::nullopt;
    return static_cast<std::int32_t>(record);
}

bool ProbedDirectory::readChunkKey(std::int32_t c) {
    if (c == chunkKeyOf_) return true;
    // Forgotten before the first read, so that a failure leaves no chunk marked as held.
    chunkKeyOf_ = -1;
    const std::uint64_t at = std::uint64_t(c) * std::uint32_t(layout_.blocksPerChunk) * layout_.blockSize;
    bool decoded = false;
    // With blocks of 4096 bytes this tries 256, then 4096; with blocks of 256 or fewer the first
    // pass already has the full block and is the last.
    for (std::uint32_t count : {std::min(layout_.blockSize, kProbeBytes), layout_.blockSize}) {
        if (!readAt(at, count, block_)) break;
        std::span<const unsigned char> bytes(block_.data(), count);
        if (BlockCursor::recordCountOf(bytes) == 0) break;
        cursor_.start(bytes, 0, 1);
        decoded = cursor_.next();
        if (decoded || count == layout_.blockSize) break;
    }
    if (decoded) {
        chunkKey_.assign(cursor_.record().begin(), cursor_.record().end());
        chunkKeyOf_ = c;
    }
    cursor_.stop();
    return decoded;
}

std::optional<std::int32_t> ProbedDirectory::firstChunkOf(std::int32_t d, std::span<const unsigned char> key) {
    if (d == 0) return 0;
    if (d == knownEntry_) return knownFirstChunk_;
    // Every entry before it describes at least one chunk and at most
    // kMostPerEntry, and every entry from it on at least one.
    const std::int64_t lowest = d;
    // With 10 chunks in 4 entries, entry 2 starts at chunk 2 at the earliest and at chunk 8 at the
    // latest, as entries 2 and 3 need a chunk each.
    const std::int64_t highest =
        std::min<std::int64_t>(layout_.chunkCount - (layout_.entryCount - d), kMostPerEntry * d);
    if (lowest > highest) return std::nullopt;
    std::int64_t low = lowest;
    // One past the highest candidate, so that low ends above highest when every candidate begins
    // below the key.
    std::int64_t high = highest + 1;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (!readChunkKey(static_cast<std::int32_t>(middle))) return std::nullopt;
        if (compareRecords(chunkKey_, key) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    const auto found = static_cast<std::int32_t>(low);
    // The last probe may have been of another chunk, so the one found is read again unless it is
    // still held, and must begin with exactly this key.
    if (low > highest || !readChunkKey(found) || compareRecords(chunkKey_, key) != 0) return std::nullopt;
    // The chunk after it beginning with the same record could be the
    // entry's first as well.
    if (found + 1 < layout_.chunkCount && (!readChunkKey(found + 1) || compareRecords(chunkKey_, key) == 0)) {
        return std::nullopt;
    }
    knownEntry_ = d;
    knownFirstChunk_ = found;
    return found;
}

template <class Accepts>
std::optional<ProbedDirectory::Found> ProbedDirectory::chooseInEntry(std::int32_t d, Accepts accepts) {
    // Asked before entry d is read, because this probe overwrites entry_ too.
    const std::optional<std::int32_t> end = entryFirstRecord(d + 1);
    if (!end) return std::nullopt;
    const std::optional<EntryStart> start = readEntryStart(d, true);
    if (!start || start->firstRecord >= *end) return std::nullopt;
    // Copied because the walk below rebuilds later keys in keyBuffer_, while firstChunkOf still
    // needs the first.
    entryKey_.assign(start->key.begin(), start->key.end());

    DescriptorWalker walker(entry_, keyBuffer_, layout_.blockSize, start->firstRecord, *end);
    const std::uint32_t descriptors = walker.descriptorCount();
    // The first descriptor is taken without asking accepts, so a key below the whole directory
    // still gets chunk 0.
    walker.next();
    ChunkDirectory::Chunk chosen{0, start->firstRecord};
    std::int32_t chosenEnd = *end;
    while (walker.next()) {
        if (!accepts(walker)) {
            chosenEnd = walker.record();
            break;
        }
        chosen = ChunkDirectory::Chunk{walker.index(), walker.record()};
    }
    // A walk that stopped short of the count met bytes that do not fit.
    if (chosenEnd == *end && std::uint32_t(walker.index() + 1) != descriptors) return std::nullopt;

    const std::optional<std::int32_t> firstChunk = firstChunkOf(d, entryKey_);
    if (!firstChunk || std::int64_t(*firstChunk) + descriptors > layout_.chunkCount) return std::nullopt;
    // Until here the number counts within the entry: index 3 in an entry whose first chunk is 120
    // becomes 123.
    chosen.number += *firstChunk;
    return Found{chosen, chosenEnd};
}

std::optional<ProbedDirectory::Found> ProbedDirectory::chunkForKey(std::span<const unsigned char> key) {
    // The last entry whose first key is not above the key; entry 0 when the
    // key is below every entry.
    std::int32_t low = 1;
    std::int32_t high = layout_.entryCount;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        const std::optional<EntryStart> start = readEntryStart(middle, false);
        if (!start) return std::nullopt;
        // An equal key moves low up. With first keys b, f, k and key g, entry 2 is above and entry
        // 1 is not, so low ends at 2 and entry 1 is walked.
        if (compareRecords(start->key, key) > 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return chooseInEntry(low - 1, [key](const DescriptorWalker& w) { return compareRecords(w.key(), key) <= 0; });
}

std::optional<ProbedDirectory::Found> ProbedDirectory::chunkForRecord(std::int32_t n) {
    // An empty Found is an answer, that no chunk holds the record, unlike nullopt, which says the
    // probes could not tell.
    if (n < 0 || n >= layout_.recordCount) return Found{};
    std::int32_t low = 0;
    std::int32_t high = layout_.entryCount;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        const std::optional<std::int32_t> first = entryFirstRecord(middle);
        if (!first) return std::nullopt;
        // With entries starting at records 0, 500 and 900, record 500 ends with low at 2 and so
        // belongs to entry 1.
        if (*first > n) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (low == 0) return Found{};  // before the first chunk
    return chooseInEntry(low - 1, [n](const DescriptorWalker& w) { return w.record() <= n; });
}

}  // namespace vx
