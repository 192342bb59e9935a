#include "search/records/keyed_record_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vx {

namespace {

// The blocks a file keeps cached: a quarter of a MiB, and never fewer than
// one chunk, so that a chunk read whole stays whole in the cache.
constexpr std::uint32_t kCacheBytes = 256 * 1024;

// Blocks kept with their records rebuilt, and the most bytes one may take
// (a block's records rebuilt take a few times its size; one whose records
// would take more is walked with the cursor instead).
constexpr std::size_t kDecodedBlocks = 4;
constexpr std::size_t kDecodedBytesPerBlockByte = 16;

// A directory of more bytes than this is not read at open: the first
// look-ups probe it on disk, so that a look-up that starts a process reads
// the same whatever the size of the file; a reader that keeps searching
// reads it whole after kProbedLookUps of them.
constexpr std::uint64_t kDirectoryReadAtOpen = 16 * 1024;
constexpr int kProbedLookUps = 8;

}  // namespace

KeyedRecordFile::KeyedRecordFile() = default;
KeyedRecordFile::~KeyedRecordFile() = default;

void KeyedRecordFile::close() {
    stream_.reset();
    parameters_ = Parameters{};
    recordCount_ = 0;
    chunkCount_ = 0;
    directory_ = ChunkDirectory{};
    directoryRead_ = false;
    directoryFits_ = true;
    probed_.reset();
    probesLeft_ = 0;
    chunkEndFor_ = -1;
    cache_.reset();
    cursor_.reset();
    chunkBuffer_ = {};
    decoded_ = {};
    lastDecoded_ = nullptr;
    currentChunk_ = -1;
    answered_ = false;
    answer_ = {};
}

bool KeyedRecordFile::open(std::unique_ptr<ByteStream> stream, const InfoFile& info, std::uint16_t fileNumber) {
    return open(std::move(stream), Parameters::fromInfo(info, fileNumber));
}

bool KeyedRecordFile::open(std::unique_ptr<ByteStream> stream, const Parameters& p) {
    close();
    if (!stream) return false;
    const std::uint64_t fileLength = stream->length();
    const std::uint64_t dataSize = std::uint64_t(std::uint32_t(p.blockCount)) * std::uint32_t(p.blockSize);
    const std::uint64_t directoryEnd =
        std::uint64_t(std::uint32_t(p.directoryOffset)) +
        std::uint64_t(std::uint32_t(p.directoryEntries)) * std::uint32_t(p.directoryEntrySize);
    if (p.recordCount == 0) return true;  // a valid, empty file
    const std::int64_t chunks =
        p.blocksPerChunk > 0 ? (std::int64_t(p.blockCount) + p.blocksPerChunk - 1) / p.blocksPerChunk : 0;
    // Every size must be positive and every part must lie inside the file;
    // a record takes at least one byte of a block. Every directory entry
    // describes at least one chunk, so more entries than chunks is damage:
    // refused here, before a directory that size is taken into memory.
    bool fits = p.recordCount > 0 && p.blocksPerChunk > 0 && p.directoryEntries > 0 && p.directoryEntrySize >= 2 &&
                p.blockCount > 0 && p.blockSize >= 2 && p.directoryOffset >= 0 && dataSize <= fileLength &&
                directoryEnd <= fileLength && std::uint64_t(p.recordCount) <= dataSize && p.directoryEntries <= chunks;
    if (!fits) return false;

    stream_ = std::move(stream);
    parameters_ = p;
    recordCount_ = p.recordCount;
    chunkCount_ = static_cast<std::int32_t>(chunks);
    const std::uint32_t blockSize = static_cast<std::uint32_t>(p.blockSize);
    const std::int32_t chunkBlocks = std::min(p.blocksPerChunk, p.blockCount);
    const std::uint32_t cacheBlocks = std::min<std::uint32_t>(
        std::uint32_t(p.blockCount), std::max<std::uint32_t>(std::uint32_t(chunkBlocks), kCacheBytes / blockSize));
    cache_.emplace(blockSize, cacheBlocks, p.blockCount, p.blocksPerChunk);
    cursor_.emplace(p.nibbleCoding, blockSize);
    decoded_.resize(kDecodedBlocks);
    if (directoryEnd - std::uint32_t(p.directoryOffset) > kDirectoryReadAtOpen) {
        probed_.emplace(*stream_, *cursor_,
                        ProbedDirectory::Layout{static_cast<std::uint32_t>(p.directoryOffset),
                                                static_cast<std::uint32_t>(p.directoryEntrySize), p.directoryEntries,
                                                chunkCount_, p.recordCount, blockSize, p.blocksPerChunk});
        probesLeft_ = kProbedLookUps;
        return true;
    }
    if (!wholeDirectory()) {
        close();
        return false;
    }
    return true;
}

bool KeyedRecordFile::wholeDirectory() {
    if (directoryRead_ || !stream_) return directoryFits_;
    directoryRead_ = true;
    probed_.reset();
    probesLeft_ = 0;
    const Parameters& p = parameters_;
    const std::uint32_t bytes = static_cast<std::uint32_t>(p.directoryEntries) * std::uint32_t(p.directoryEntrySize);
    BudgetVector<unsigned char> directory(bytes);
    stream_->setPosition(static_cast<std::uint32_t>(p.directoryOffset));
    directoryFits_ =
        stream_->readBlock(directory.data(), bytes) == bytes &&
        directory_.read(std::move(directory), static_cast<std::uint32_t>(p.directoryEntrySize), p.directoryEntries,
                        chunkCount_, p.recordCount, static_cast<std::uint32_t>(p.blockSize));
    return directoryFits_;
}

void KeyedRecordFile::rememberEnd(const ProbedDirectory::Found& found) {
    chunkEndFor_ = found.chunk.number;
    chunkEnd_ = found.endRecord;
}

ChunkDirectory::Chunk KeyedRecordFile::chunkForKey(std::span<const unsigned char> key) {
    if (probesLeft_ > 0) {
        --probesLeft_;
        if (std::optional<ProbedDirectory::Found> found = probed_->chunkForKey(key)) {
            rememberEnd(*found);
            return found->chunk;
        }
    }
    if (!wholeDirectory()) return {};
    return directory_.chunkForKey(key);
}

ChunkDirectory::Chunk KeyedRecordFile::chunkForRecord(std::int32_t n) {
    if (probesLeft_ > 0) {
        --probesLeft_;
        if (std::optional<ProbedDirectory::Found> found = probed_->chunkForRecord(n)) {
            rememberEnd(*found);
            return found->chunk;
        }
    }
    if (!wholeDirectory()) return {};
    return directory_.chunkForRecord(n);
}

std::int32_t KeyedRecordFile::chunkEndOf(std::int32_t c) {
    if (c + 1 >= chunkCount_) return recordCount_;
    if (!directoryRead_ && c == chunkEndFor_) return chunkEnd_;
    if (!wholeDirectory()) return -1;
    return directory_.firstRecordOf(c + 1);
}

bool KeyedRecordFile::readWholeChunk(ChunkDirectory::Chunk chunk) {
    const std::uint32_t blockSize = static_cast<std::uint32_t>(parameters_.blockSize);
    const std::int64_t firstBlock = std::int64_t(chunk.number) * parameters_.blocksPerChunk;
    const std::int32_t blocks = static_cast<std::int32_t>(
        std::min<std::int64_t>(parameters_.blocksPerChunk, parameters_.blockCount - firstBlock));
    const std::uint32_t bytes = static_cast<std::uint32_t>(blocks) * blockSize;
    cursor_->stop();
    stream_->setPosition(static_cast<std::uint32_t>(firstBlock * blockSize));
    // While the cache has room the chunk is read straight into new slots;
    // once it is full, into a buffer whose blocks take the place of the
    // least recently used ones.
    std::span<unsigned char> run = cache_->placeRun(static_cast<std::int32_t>(firstBlock), blocks);
    if (!run.empty()) {
        if (stream_->readBlock(run.data(), bytes) != bytes) {
            for (std::int32_t b = 0; b < blocks; ++b) cache_->forget(static_cast<std::int32_t>(firstBlock + b));
            return false;
        }
    } else {
        // Taken when first needed: a file that is opened but never read
        // costs no chunk of memory.
        if (chunkBuffer_.size() < bytes) chunkBuffer_.resize(bytes);
        if (stream_->readBlock(chunkBuffer_.data(), bytes) != bytes) return false;
        for (std::int32_t b = 0; b < blocks; ++b) {
            std::span<const unsigned char> block(chunkBuffer_.data() + std::size_t(b) * blockSize, blockSize);
            std::span<unsigned char> slot = cache_->place(static_cast<std::int32_t>(firstBlock + b));
            std::copy(block.begin(), block.end(), slot.begin());
        }
    }
    BudgetVector<std::int32_t> firsts(std::size_t(blocks) + 1);
    // The chunk's records end where the directory says the next chunk's
    // begin. Damaged block counts could claim more; the records they claim
    // would then read differently depending on which chunk was read last.
    const std::int64_t end = std::max(chunk.firstRecord, chunkEndOf(chunk.number));
    std::int64_t first = chunk.firstRecord;
    for (std::int32_t b = 0; b < blocks; ++b) {
        firsts[std::size_t(b)] = static_cast<std::int32_t>(first);
        std::span<const unsigned char> block = cache_->find(static_cast<std::int32_t>(firstBlock + b));
        first = std::min<std::int64_t>(first + BlockCursor::recordCountOf(block), end);
    }
    firsts[std::size_t(blocks)] = static_cast<std::int32_t>(first);
    cache_->setBlockFirsts(chunk.number, firsts);
    return true;
}

bool KeyedRecordFile::learnChunk(ChunkDirectory::Chunk chunk, bool whole) {
    if (chunk.number < 0 || chunk.number >= chunkCount_ || chunk.firstRecord < 0 || chunk.firstRecord >= recordCount_) {
        return false;
    }
    std::span<const std::int32_t> firsts = cache_->blockFirsts(chunk.number);
    if (firsts.empty()) return readWholeChunk(chunk);
    if (!whole) return true;
    const std::int32_t firstBlock = chunk.number * parameters_.blocksPerChunk;
    for (std::size_t b = 0; b + 1 < firsts.size(); ++b) {
        if (cache_->find(firstBlock + static_cast<std::int32_t>(b)).empty()) return readWholeChunk(chunk);
    }
    return true;
}

bool KeyedRecordFile::chunkHolds(std::int32_t chunk, std::int32_t n) const {
    if (chunk < 0) return false;
    std::span<const std::int32_t> firsts = cache_->blockFirsts(chunk);
    return !firsts.empty() && n >= firsts.front() && n < firsts.back();
}

std::span<const unsigned char> KeyedRecordFile::fetchBlock(std::int32_t block) {
    std::span<const unsigned char> bytes = cache_->find(block);
    if (!bytes.empty()) return bytes;
    cursor_->stop();
    const std::uint32_t blockSize = static_cast<std::uint32_t>(parameters_.blockSize);
    std::span<unsigned char> slot = cache_->place(block);
    stream_->setPosition(static_cast<std::uint32_t>(block) * blockSize);
    if (stream_->readBlock(slot.data(), blockSize) != blockSize) {
        cache_->forget(block);
        return {};
    }
    return slot;
}

bool KeyedRecordFile::startBlock(std::int32_t blockInChunk) {
    std::span<const unsigned char> bytes = fetchBlock(currentChunk_ * parameters_.blocksPerChunk + blockInChunk);
    if (bytes.empty()) return false;
    std::span<const std::int32_t> firsts = currentFirsts();
    cursor_->start(bytes, firsts[std::size_t(blockInChunk)], firsts[std::size_t(blockInChunk) + 1]);
    return true;
}

DecodedBlock* KeyedRecordFile::decodedBlock(std::int32_t blockInChunk) {
    const std::int32_t block = currentChunk_ * parameters_.blocksPerChunk + blockInChunk;
    DecodedBlock* oldest = &decoded_.front();
    for (DecodedBlock& kept : decoded_) {
        if (kept.block() == block) {
            kept.lastUse = ++useClock_;
            return &kept;
        }
        if (kept.lastUse < oldest->lastUse) oldest = &kept;
    }
    std::span<const unsigned char> bytes = fetchBlock(block);
    if (bytes.empty()) return nullptr;
    std::span<const std::int32_t> firsts = currentFirsts();
    if (oldest == lastDecoded_) lastDecoded_ = nullptr;
    oldest->decode(*cursor_, block, bytes, firsts[std::size_t(blockInChunk)], firsts[std::size_t(blockInChunk) + 1],
                   kDecodedBytesPerBlockByte * bytes.size());
    oldest->lastUse = ++useClock_;
    return oldest;
}

std::int32_t KeyedRecordFile::blockInChunkOf(std::int32_t n) {
    if (n < 0 || n >= recordCount_) return -1;
    if (!chunkHolds(currentChunk_, n)) {
        ChunkDirectory::Chunk chunk = chunkForRecord(n);
        if (!learnChunk(chunk, false)) return -1;
        currentChunk_ = chunk.number;
        cursor_->stop();
        if (!chunkHolds(currentChunk_, n)) return -1;
    }
    // Empty blocks are passed over.
    std::span<const std::int32_t> firsts = currentFirsts();
    return static_cast<std::int32_t>(std::upper_bound(firsts.begin(), firsts.end(), n) - firsts.begin()) - 1;
}

std::optional<KeyedRecordFile::StoredBlock> KeyedRecordFile::storedBlock(std::int32_t n) {
    answered_ = false;
    const std::int32_t block = blockInChunkOf(n);
    if (block < 0) return std::nullopt;
    std::span<const unsigned char> bytes = fetchBlock(currentChunk_ * parameters_.blocksPerChunk + block);
    if (bytes.empty()) return std::nullopt;
    std::span<const std::int32_t> firsts = currentFirsts();
    return StoredBlock{bytes, firsts[std::size_t(block)], firsts[std::size_t(block) + 1]};
}

std::int32_t KeyedRecordFile::readElsewhere(std::int32_t n) {
    const std::int32_t previousAnswer = answered_ ? answerNumber_ : -2;
    answered_ = false;
    BlockCursor& cursor = *cursor_;
    const std::int32_t block = blockInChunkOf(n);
    if (block < 0) return -1;
    std::span<const std::int32_t> firsts = currentFirsts();
    // A scan stepping into the next block goes on with the cursor, which
    // rebuilds each record once; other reads rebuild the block for later.
    const bool stepping = n == previousAnswer + 1 && n == firsts[std::size_t(block)];
    if (!stepping) {
        DecodedBlock* decoded = decodedBlock(block);
        if (decoded == nullptr) return -1;
        lastDecoded_ = decoded;
        if (decoded->holds(n)) return answer(n, *decoded);
        if (decoded->complete()) return -1;  // the record does not decode
    }
    // Stepping, or too many bytes to keep rebuilt: the cursor walks to the
    // record.
    bool onCursor =
        cursor.active() && n >= cursor.number() && n < cursor.endRecord() && cursor.number() >= cursor.firstRecord();
    if (!onCursor && !startBlock(block)) return -1;
    while (cursor.number() < n) {
        if (!cursor.next()) return -1;
    }
    return answerFromCursor();
}

std::int32_t KeyedRecordFile::find(std::span<const unsigned char> key) {
    answered_ = false;
    if (recordCount_ == 0) return -1;
    ChunkDirectory::Chunk chunk = chunkForKey(key);
    if (!learnChunk(chunk, true)) return -1;
    currentChunk_ = chunk.number;
    cursor_->stop();
    BlockCursor& cursor = *cursor_;
    const std::span<const std::int32_t> firsts = currentFirsts();
    const std::int32_t blocks = static_cast<std::int32_t>(firsts.size()) - 1;
    // Block level: the last block whose first record is not above the key.
    std::int32_t block = 0;
    for (std::int32_t b = 1; b < blocks; ++b) {
        if (firsts[std::size_t(b)] == firsts[std::size_t(b) + 1]) continue;
        if (!startBlock(b) || !cursor.next() || compareRecords(cursor.record(), key) > 0) break;
        block = b;
    }
    cursor.stop();
    // Record level: a binary search over the block's records rebuilt.
    if (DecodedBlock* decoded = decodedBlock(block); decoded != nullptr) {
        lastDecoded_ = decoded;
        std::int32_t found = decoded->lowerBound(key);
        if (found < decoded->endRecord()) return answer(found, *decoded);
        if (decoded->complete()) return read(firsts[std::size_t(block) + 1]);
    }
    // Too many bytes to keep rebuilt: the cursor walks the block.
    if (startBlock(block)) {
        while (cursor.next()) {
            if (compareRecords(cursor.record(), key) >= 0) return answerFromCursor();
        }
    }
    return read(firsts[std::size_t(block) + 1]);
}

}  // namespace vx
