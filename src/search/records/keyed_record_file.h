// The one physical format of every database data file: a sorted run of
// variable-length byte strings, front-coded inside fixed-size blocks, blocks
// grouped into chunks, chunks described by a small directory. A record is
// its own key; record numbers are positions in sorted order, counted from 0.
//
// The layout numbers of a file are not in the file: they come from the
// database's information file, filed under the file's number. A file whose
// numbers do not fit its bytes behaves as an empty file, and a record that
// cannot be rebuilt inside its block is reported as missing (-1), so damaged
// media never make the reader step outside its buffers.
//
// The reader composes three parts: the chunk directory chooses the chunk,
// held in memory, or for a large one probed on disk by the first few
// look-ups so that a process that makes only those reads the same few
// bytes whatever the size of the file;
// the block cache keeps lately read blocks (and each chunk's block layout
// once it was read), and the block cursor rebuilds the records of one
// block. A chunk is read whole the first time it is needed; after that a
// read by record number fetches only the block that holds the record, and
// none at all while that block is cached. The records of the few blocks
// read last are kept rebuilt, so a read inside one is a look-up and a find
// a binary search.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "base/byte_stream.h"
#include "base/info_file.h"
#include "base/memory.h"
#include "search/records/block_cache.h"
#include "search/records/block_cursor.h"
#include "search/records/chunk_directory.h"
#include "search/records/decoded_block.h"
#include "search/records/keyed_file_parameters.h"
#include "search/records/probed_directory.h"

namespace vx {

class KeyedRecordFile : public Budgeted {
public:
    using Parameters = KeyedFileParameters;

    KeyedRecordFile();
    ~KeyedRecordFile();
    KeyedRecordFile(const KeyedRecordFile&) = delete;
    KeyedRecordFile& operator=(const KeyedRecordFile&) = delete;

    // Takes over the stream (which may be null: an empty file) and, unless
    // it is large, reads the directory and decodes the first key of every
    // directory entry. No chunk is loaded yet. Returns false, leaving an
    // empty file, when the parameters do not fit the stream or the
    // directory read does not fit them; a large directory that does not
    // fit them fails the reads that need it.
    bool open(std::unique_ptr<ByteStream> stream, const InfoFile& info, std::uint16_t fileNumber);
    bool open(std::unique_ptr<ByteStream> stream, const Parameters& parameters);

    // Number of records; 0 for an empty or unusable file.
    std::int32_t count() const { return recordCount_; }

    // The layout numbers and the whole directory of an open file (read now
    // if it was not), for readers of their own (a scan on other threads
    // reads the blocks itself); an empty directory when it does not fit.
    const Parameters& parameters() const { return parameters_; }
    const ChunkDirectory& directory() {
        wholeDirectory();
        return directory_;
    }

    // The first record that is not below the key (unsigned bytes, a leading
    // part sorting first), or -1 when every record is below it.
    std::int32_t find(std::span<const unsigned char> key);
    std::int32_t find(const void* key, std::uint32_t length) {
        return find(std::span<const unsigned char>(static_cast<const unsigned char*>(key), length));
    }

    // Rebuilds record n; returns n, or -1 when n is not below the count or
    // the record cannot be decoded. Ascending reads continue the decoding
    // cursor, one step per record.
    std::int32_t read(std::int32_t n) {
        // The common cases of a scan, kept inline: a record of the block
        // rebuilt last, or the record after the cursor's in its block.
        if (lastDecoded_ != nullptr && lastDecoded_->holds(n)) return answer(n, *lastDecoded_);
        if (cursor_ && cursor_->active() && n == cursor_->number() + 1 && n > cursor_->firstRecord() &&
            n < cursor_->endRecord()) {
            answered_ = false;
            return cursor_->next() ? answerFromCursor() : -1;
        }
        return readElsewhere(n);
    }

    // The stored bytes of the block that holds record n and the numbers of
    // its records (firstRecord up to endRecord), for a caller that rebuilds
    // them itself, as the block cursor would; none when n is not below the
    // count or the block cannot be read. The bytes stay valid until the
    // next call on this reader, which forgets the record of the last read.
    struct StoredBlock {
        std::span<const unsigned char> bytes;
        std::int32_t firstRecord = 0;
        std::int32_t endRecord = 0;
    };
    std::optional<StoredBlock> storedBlock(std::int32_t n);

    // The record rebuilt by the last successful find or read. It lives in the
    // reader's own buffer and stays valid until the next call on this reader.
    std::span<const unsigned char> record() const {
        if (!answered_) return {};
        return answer_;
    }
    // How many leading bytes that record is known to share with the record
    // numbered one below it: the prefix its coding kept, 0 at a block's
    // start. Valid after a successful find or read.
    std::uint32_t sharedWithPrevious() const { return answered_ ? answerKept_ : 0; }

private:
    void close();
    // Reads the directory whole unless it was; false when it does not fit.
    bool wholeDirectory();
    // The chunk for a key or a record number: probed while probes are left,
    // else from the directory in memory. chunkEnd_ learns where it ends.
    ChunkDirectory::Chunk chunkForKey(std::span<const unsigned char> key);
    ChunkDirectory::Chunk chunkForRecord(std::int32_t n);
    void rememberEnd(const ProbedDirectory::Found& found);
    // The first record after chunk c (the record count after the last).
    std::int32_t chunkEndOf(std::int32_t c);
    // Checks the chunk and, unless its block layout is known already, reads
    // it whole into the cache. whole asks for every block of it in the
    // cache, as the block level of find visits them all.
    bool learnChunk(ChunkDirectory::Chunk chunk, bool whole);
    bool readWholeChunk(ChunkDirectory::Chunk chunk);
    bool chunkHolds(std::int32_t chunk, std::int32_t n) const;
    // The bytes of a block (global number), read when it is not cached;
    // none when it cannot be read.
    std::span<const unsigned char> fetchBlock(std::int32_t block);
    // Sets the cursor before the first record of a block of the current
    // chunk, reading the block when it is not cached.
    bool startBlock(std::int32_t blockInChunk);
    // A block of the current chunk with its records rebuilt, from the few
    // kept or rebuilt now in place of the least recently used; null when
    // the block cannot be read.
    DecodedBlock* decodedBlock(std::int32_t blockInChunk);
    // Makes the chunk that holds record n the current one, reading it when
    // its block layout is not known yet; the block of it whose records
    // include n, or -1 when n is out of range or the chunk cannot be read.
    std::int32_t blockInChunkOf(std::int32_t n);
    // Any other read: the chunk, the block, its records rebuilt.
    std::int32_t readElsewhere(std::int32_t n);
    std::int32_t answer(std::int32_t n, const DecodedBlock& block) {
        answerNumber_ = n;
        answer_ = block.record(n);
        answerKept_ = block.kept(n);
        answered_ = true;
        return n;
    }
    std::int32_t answerFromCursor() {
        answerNumber_ = cursor_->number();
        answer_ = cursor_->record();
        answerKept_ = cursor_->keptPrefix();
        answered_ = true;
        return cursor_->number();
    }
    std::span<const std::int32_t> currentFirsts() const { return cache_->blockFirsts(currentChunk_); }

    std::unique_ptr<ByteStream> stream_;
    Parameters parameters_;
    std::int32_t recordCount_ = 0;
    std::int32_t chunkCount_ = 0;
    ChunkDirectory directory_;
    bool directoryRead_ = false;
    bool directoryFits_ = true;
    // A large directory is probed on disk by this many look-ups, then read
    // whole: a process that keeps searching pays for it once.
    std::optional<ProbedDirectory> probed_;
    int probesLeft_ = 0;
    // Where the chunk found last by a probe ends.
    std::int32_t chunkEndFor_ = -1;
    std::int32_t chunkEnd_ = -1;
    std::optional<BlockCache> cache_;
    std::optional<BlockCursor> cursor_;
    BudgetVector<unsigned char> chunkBuffer_;  // a chunk read whole, before it is cached

    // The blocks rebuilt last, and the one that gave the last answer.
    BudgetVector<DecodedBlock> decoded_;
    DecodedBlock* lastDecoded_ = nullptr;
    std::uint64_t useClock_ = 0;

    // The chunk of the last find or read; the cursor decodes a block of it
    // when a block's records are too many to keep rebuilt.
    std::int32_t currentChunk_ = -1;
    // The answer of the last find or read, if it found one.
    bool answered_ = false;
    std::int32_t answerNumber_ = -1;
    std::span<const unsigned char> answer_;
    std::uint32_t answerKept_ = 0;
};

}  // namespace vx
