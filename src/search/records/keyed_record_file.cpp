#include "search/records/keyed_record_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vx {

namespace {

// A bounded reader over the bytes of one directory entry. Any read past the
// end marks it failed and yields 0, so callers check once after a group.
class EntryReader {
public:
    explicit EntryReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::uint32_t u8() {
        if (!has(1)) return 0;
        return bytes_[at_++];
    }
    std::uint32_t u16() {
        if (!has(2)) return 0;
        std::uint32_t v = (std::uint32_t{bytes_[at_]} << 8) | bytes_[at_ + 1];
        at_ += 2;
        return v;
    }
    std::uint32_t u32() {
        if (!has(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | bytes_[at_ + i];
        at_ += 4;
        return v;
    }
    // One byte, or 255 followed by the real length in two bytes.
    std::uint32_t length() {
        std::uint32_t v = u8();
        return v == 255 ? u16() : v;
    }
    const unsigned char* bytes(std::uint32_t n) {
        if (!has(n)) return nullptr;
        const unsigned char* p = bytes_.data() + at_;
        at_ += n;
        return p;
    }
    std::uint32_t offset() const { return static_cast<std::uint32_t>(at_); }
    bool failed() const { return failed_; }

private:
    bool has(std::size_t n) {
        if (failed_ || bytes_.size() - at_ < n) {
            failed_ = true;
            return false;
        }
        return true;
    }

    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// Walks the chunk descriptors of one directory entry, rebuilding each
// descriptor's key against the previous one in a buffer of keyCapacity bytes.
class DescriptorWalker {
public:
    DescriptorWalker(std::span<const unsigned char> entry, unsigned char* keyBuffer,
                     std::uint32_t keyCapacity)
        : reader_(entry), key_(keyBuffer), capacity_(keyCapacity) {
        remaining_ = reader_.u16();
        if (reader_.failed()) remaining_ = 0;
    }

    // Decodes the next descriptor; false after the last one or on bad bytes.
    bool next() {
        if (remaining_ == 0) return false;
        --remaining_;
        std::uint32_t record = reader_.u32();
        std::uint32_t prefix = reader_.length();
        std::uint32_t suffix = reader_.length();
        suffixOffset_ = reader_.offset();
        const unsigned char* bytes = reader_.bytes(suffix);
        if (reader_.failed() || prefix > keyLength_ || suffix > capacity_ - prefix) {
            remaining_ = 0;
            return false;
        }
        std::memcpy(key_ + prefix, bytes, suffix);
        keyLength_ = prefix + suffix;
        record_ = static_cast<std::int32_t>(record);
        ++index_;
        return true;
    }

    std::int32_t record() const { return record_; }
    std::span<const unsigned char> key() const { return {key_, keyLength_}; }
    std::int32_t index() const { return index_; }  // of the descriptor last decoded
    // Where the last descriptor's suffix bytes begin inside the entry.
    std::uint32_t suffixOffset() const { return suffixOffset_; }

private:
    EntryReader reader_;
    unsigned char* key_;
    std::uint32_t capacity_;
    std::uint32_t keyLength_ = 0;
    std::uint32_t remaining_ = 0;
    std::int32_t record_ = -1;
    std::int32_t index_ = -1;
    std::uint32_t suffixOffset_ = 0;
};

std::int32_t readParameter(const InfoFile& info, std::uint16_t fileNumber, std::uint16_t item,
                           std::uint32_t fallback) {
    return static_cast<std::int32_t>(info.getNumber(fileNumber, item, fallback));
}

}  // namespace

int compareRecords(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    std::size_t shorter = std::min(a.size(), b.size());
    if (shorter > 0) {
        int order = std::memcmp(a.data(), b.data(), shorter);
        if (order != 0) return order;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

KeyedRecordFile::Parameters KeyedRecordFile::Parameters::fromInfo(const InfoFile& info,
                                                                  std::uint16_t fileNumber) {
    const std::uint32_t absent = 0xFFFFFFFFu;
    Parameters p;
    p.directoryOffset = readParameter(info, fileNumber, 0, absent);
    p.blocksPerChunk = readParameter(info, fileNumber, 1, absent);
    p.unused = readParameter(info, fileNumber, 2, absent);
    p.directoryEntries = readParameter(info, fileNumber, 3, absent);
    p.directoryEntrySize = readParameter(info, fileNumber, 4, absent);
    p.recordCount = readParameter(info, fileNumber, 5, absent);
    p.blockCount = readParameter(info, fileNumber, 6, absent);
    p.blockSize = readParameter(info, fileNumber, 7, absent);
    p.nibbleCoding = (info.getNumber(fileNumber, 8, 0) & 0xFFu) != 0;
    return p;
}

KeyedRecordFile::KeyedRecordFile() = default;
KeyedRecordFile::~KeyedRecordFile() = default;

void KeyedRecordFile::close() {
    stream_.reset();
    parameters_ = Parameters{};
    recordCount_ = 0;
    chunkCount_ = 0;
    directory_ = {};
    keyBuffer_ = {};
    entries_ = {};
    chunk_ = {};
    blockFirst_ = {};
    currentBuffer_ = {};
    loadedChunk_ = -1;
    loadedBlocks_ = 0;
    cursorBlock_ = -1;
    cursorRecord_ = -1;
    readOffset_ = 0;
    current_ = nullptr;
    currentLength_ = 0;
}

bool KeyedRecordFile::open(std::unique_ptr<ByteStream> stream, const InfoFile& info,
                           std::uint16_t fileNumber) {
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
    bool fits = p.recordCount > 0 && p.blocksPerChunk > 0 && p.directoryEntries > 0 &&
                p.directoryEntrySize >= 2 && p.blockCount > 0 && p.blockSize >= 2 &&
                p.directoryOffset >= 0 && dataSize <= fileLength && directoryEnd <= fileLength &&
                std::uint64_t(p.recordCount) <= dataSize && p.directoryEntries <= chunks;
    if (!fits) return false;

    stream_ = std::move(stream);
    parameters_ = p;
    chunkCount_ = static_cast<std::int32_t>(chunks);
    directory_.resize(static_cast<std::size_t>(directoryEnd - std::uint32_t(p.directoryOffset)));
    stream_->setPosition(static_cast<std::uint32_t>(p.directoryOffset));
    std::uint32_t wanted = static_cast<std::uint32_t>(directory_.size());
    if (stream_->readBlock(directory_.data(), wanted) != wanted) {
        close();
        return false;
    }
    const std::uint32_t blockSize = static_cast<std::uint32_t>(p.blockSize);
    keyBuffer_.resize(blockSize);
    currentBuffer_.resize(blockSize);
    if (!readDirectory()) {
        close();
        return false;
    }
    const std::int32_t chunkBlocks = std::min(p.blocksPerChunk, p.blockCount);
    chunk_.resize(std::size_t(chunkBlocks) * blockSize);
    blockFirst_.resize(std::size_t(chunkBlocks) + 1);
    recordCount_ = p.recordCount;
    return true;
}

std::span<const unsigned char> KeyedRecordFile::entryBytes(std::size_t entry) const {
    std::size_t size = static_cast<std::size_t>(parameters_.directoryEntrySize);
    return std::span<const unsigned char>(directory_.data() + entry * size, size);
}

// Checks every entry's descriptors once, so that later walks meet only
// lengths that fit and first records that rise from chunk to chunk (every
// chunk holds at least one record; a record number out of order would give
// one record to two chunks), and keeps each entry's first chunk, record and
// key.
bool KeyedRecordFile::readDirectory() {
    const std::size_t count = static_cast<std::size_t>(parameters_.directoryEntries);
    entries_.reserve(count);
    std::int64_t chunk = 0;
    std::int64_t previousRecord = -1;
    for (std::size_t d = 0; d < count; ++d) {
        std::span<const unsigned char> bytes = entryBytes(d);
        EntryReader header(bytes);
        std::uint32_t descriptors = header.u16();
        if (header.failed() || descriptors == 0) return false;
        DescriptorWalker walker(bytes, keyBuffer_.data(), static_cast<std::uint32_t>(keyBuffer_.size()));
        EntryStart start{static_cast<std::uint32_t>(d * bytes.size()), static_cast<std::int32_t>(chunk),
                         -1, 0, 0};
        std::uint32_t decoded = 0;
        while (walker.next()) {
            if (walker.record() <= previousRecord || walker.record() >= parameters_.recordCount) return false;
            previousRecord = walker.record();
            if (decoded == 0) {
                start.firstRecord = walker.record();
                start.keyOffset = start.offset + walker.suffixOffset();
                start.keyLength = static_cast<std::uint32_t>(walker.key().size());
            }
            ++decoded;
        }
        if (decoded != descriptors) return false;
        if (start.firstRecord < 0 || start.firstRecord >= parameters_.recordCount) return false;
        chunk += descriptors;
        if (chunk > chunkCount_) return false;
        entries_.push_back(start);
    }
    return chunk == chunkCount_;
}

bool KeyedRecordFile::loadChunk(std::int32_t chunk, std::int32_t firstRecord) {
    if (chunk == loadedChunk_) return true;
    loadedChunk_ = -1;
    cursorBlock_ = -1;
    if (chunk < 0 || chunk >= chunkCount_ || firstRecord < 0 || firstRecord >= recordCount_) return false;
    const std::uint32_t blockSize = static_cast<std::uint32_t>(parameters_.blockSize);
    const std::int64_t firstBlock = std::int64_t(chunk) * parameters_.blocksPerChunk;
    const std::int32_t blocks =
        static_cast<std::int32_t>(std::min<std::int64_t>(parameters_.blocksPerChunk,
                                                         parameters_.blockCount - firstBlock));
    const std::uint32_t bytes = static_cast<std::uint32_t>(blocks) * blockSize;
    stream_->setPosition(static_cast<std::uint32_t>(firstBlock * blockSize));
    if (stream_->readBlock(chunk_.data(), bytes) != bytes) return false;
    // The chunk's records end where the directory says the next chunk's
    // begin. Damaged block counts could claim more; the records they claim
    // would then read differently depending on which chunk is loaded.
    const std::int64_t end = std::max(firstRecord, chunkFirstRecord(chunk + 1));
    std::int64_t first = firstRecord;
    for (std::int32_t b = 0; b < blocks; ++b) {
        blockFirst_[b] = static_cast<std::int32_t>(first);
        const unsigned char* block = chunk_.data() + std::size_t(b) * blockSize;
        std::uint32_t records = (std::uint32_t{block[0]} << 8) | block[1];
        first = std::min<std::int64_t>(first + records, end);
    }
    blockFirst_[blocks] = static_cast<std::int32_t>(first);
    loadedChunk_ = chunk;
    loadedBlocks_ = blocks;
    return true;
}

std::int32_t KeyedRecordFile::chunkFirstRecord(std::int32_t chunk) {
    if (chunk >= chunkCount_) return recordCount_;
    std::size_t d = 0;
    while (d + 1 < entries_.size() && entries_[d + 1].firstChunk <= chunk) ++d;
    DescriptorWalker walker(entryBytes(d), keyBuffer_.data(), static_cast<std::uint32_t>(keyBuffer_.size()));
    while (walker.next()) {
        if (entries_[d].firstChunk + walker.index() == chunk) return std::min(walker.record(), recordCount_);
    }
    return recordCount_;
}

// Directory, then chunk level of find: the last chunk whose first key is not
// above the key (chunk 0 when the key is below every record).
bool KeyedRecordFile::loadChunkForKey(std::span<const unsigned char> key) {
    std::size_t d = 0;
    while (d + 1 < entries_.size()) {
        const EntryStart& following = entries_[d + 1];
        std::span<const unsigned char> firstKey(directory_.data() + following.keyOffset, following.keyLength);
        if (compareRecords(firstKey, key) > 0) break;
        ++d;
    }
    DescriptorWalker walker(entryBytes(d), keyBuffer_.data(), static_cast<std::uint32_t>(keyBuffer_.size()));
    std::int32_t counted = 0;
    std::int32_t firstRecord = entries_[d].firstRecord;
    while (walker.next() && compareRecords(walker.key(), key) <= 0) {
        ++counted;
        firstRecord = walker.record();
    }
    std::int32_t chunk = entries_[d].firstChunk + std::max(counted - 1, 0);
    return loadChunk(chunk, firstRecord);
}

bool KeyedRecordFile::loadChunkForRecord(std::int32_t n) {
    std::size_t d = 0;
    while (d + 1 < entries_.size() && entries_[d + 1].firstRecord <= n) ++d;
    DescriptorWalker walker(entryBytes(d), keyBuffer_.data(), static_cast<std::uint32_t>(keyBuffer_.size()));
    std::int32_t chunk = -1;
    std::int32_t firstRecord = -1;
    while (walker.next() && walker.record() <= n) {
        chunk = entries_[d].firstChunk + walker.index();
        firstRecord = walker.record();
    }
    return chunk >= 0 && loadChunk(chunk, firstRecord);
}

// The block of the loaded chunk whose records include n (n is known to be
// inside the chunk's range); empty blocks are passed over.
std::int32_t KeyedRecordFile::blockHolding(std::int32_t n) const {
    auto end = blockFirst_.begin() + loadedBlocks_ + 1;
    return static_cast<std::int32_t>(std::upper_bound(blockFirst_.begin(), end, n) - blockFirst_.begin()) - 1;
}

void KeyedRecordFile::startBlock(std::int32_t block) {
    cursorBlock_ = block;
    cursorRecord_ = blockFirst_[block] - 1;
    readOffset_ = static_cast<std::uint32_t>(block) * static_cast<std::uint32_t>(parameters_.blockSize) + 2;
    currentLength_ = 0;
}

// One decoding step: rebuilds the cursor's next record from the block's bytes.
// Lengths that would run past the block or the record buffer end the block.
bool KeyedRecordFile::decodeNext() {
    if (cursorBlock_ < 0 || cursorRecord_ + 1 >= blockEnd(cursorBlock_)) return false;
    const std::uint32_t blockSize = static_cast<std::uint32_t>(parameters_.blockSize);
    const std::uint32_t limit = (static_cast<std::uint32_t>(cursorBlock_) + 1) * blockSize;
    const unsigned char* bytes = chunk_.data();
    std::uint32_t at = readOffset_;
    std::uint32_t prefix;
    std::uint32_t suffix;
    if (parameters_.nibbleCoding) {
        if (at >= limit) return false;
        prefix = bytes[at] >> 4;
        suffix = bytes[at] & 0x0F;
        ++at;
        if (prefix == 0) {
            if (at >= limit) return false;
            prefix = bytes[at++];
        }
        if (suffix == 0) {
            if (at >= limit) return false;
            suffix = bytes[at++];
        }
    } else {
        std::uint32_t lengths[2];
        for (std::uint32_t& length : lengths) {
            if (at >= limit) return false;
            length = bytes[at++];
            if (length == 255) {
                if (limit - at < 2) return false;
                length = (std::uint32_t{bytes[at]} << 8) | bytes[at + 1];
                at += 2;
            }
        }
        prefix = lengths[0];
        suffix = lengths[1];
    }
    if (prefix > currentLength_ || suffix > blockSize - prefix || suffix > limit - at) {
        cursorBlock_ = -1;
        return false;
    }
    std::memcpy(currentBuffer_.data() + prefix, bytes + at, suffix);
    currentLength_ = prefix + suffix;
    readOffset_ = at + suffix;
    ++cursorRecord_;
    return true;
}

std::int32_t KeyedRecordFile::read(std::int32_t n) {
    current_ = nullptr;
    if (n < 0 || n >= recordCount_) return -1;
    bool inChunk = loadedChunk_ >= 0 && n >= blockFirst_[0] && n < blockFirst_[loadedBlocks_];
    if (!inChunk) {
        if (!loadChunkForRecord(n)) return -1;
        if (n < blockFirst_[0] || n >= blockFirst_[loadedBlocks_]) return -1;
    }
    bool onCursor = cursorBlock_ >= 0 && n >= cursorRecord_ && n < blockEnd(cursorBlock_) &&
                    cursorRecord_ >= blockFirst_[cursorBlock_];
    if (!onCursor) startBlock(blockHolding(n));
    while (cursorRecord_ < n) {
        if (!decodeNext()) {
            cursorBlock_ = -1;
            return -1;
        }
    }
    current_ = currentBuffer_.data();
    return n;
}

std::int32_t KeyedRecordFile::find(std::span<const unsigned char> key) {
    current_ = nullptr;
    if (recordCount_ == 0 || !loadChunkForKey(key)) return -1;
    // Block level: the last block whose first record is not above the key.
    std::int32_t block = 0;
    for (std::int32_t b = 1; b < loadedBlocks_; ++b) {
        if (blockFirst_[b] == blockEnd(b)) continue;
        startBlock(b);
        if (!decodeNext() || compareRecords(cursorRecordBytes(), key) > 0) break;
        block = b;
    }
    // Record level.
    startBlock(block);
    while (decodeNext()) {
        if (compareRecords(cursorRecordBytes(), key) >= 0) {
            current_ = currentBuffer_.data();
            return cursorRecord_;
        }
    }
    return read(blockEnd(block));
}

}  // namespace vx
