// The one physical format of every database data file: a sorted run of
// variable-length byte strings, front-coded inside fixed-size blocks, blocks
// grouped into chunks, chunks described by a small directory that stays in
// memory. A record is its own key; record numbers are positions in sorted
// order, counted from 0.
//
// The layout numbers of a file are not in the file: they come from the
// database's information file, filed under the file's number. A file whose
// numbers do not fit its bytes behaves as an empty file, and a record that
// cannot be rebuilt inside its block is reported as missing (-1), so damaged
// media never make the reader step outside its buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/byte_stream.h"
#include "base/info_file.h"
#include "base/memory.h"

namespace vx {

class KeyedRecordFile : public Budgeted {
public:
    // The nine layout numbers, items 0..8 under the file number.
    struct Parameters {
        std::int32_t directoryOffset = -1;
        std::int32_t blocksPerChunk = -1;
        std::int32_t unused = -1;
        std::int32_t directoryEntries = -1;
        std::int32_t directoryEntrySize = -1;
        std::int32_t recordCount = -1;
        std::int32_t blockCount = -1;
        std::int32_t blockSize = -1;
        bool nibbleCoding = false;  // only the low 8 bits of item 8 count

        // Reads items (fileNumber, 0..8); a missing item keeps its default.
        static Parameters fromInfo(const InfoFile& info, std::uint16_t fileNumber);
    };

    KeyedRecordFile();
    ~KeyedRecordFile();
    KeyedRecordFile(const KeyedRecordFile&) = delete;
    KeyedRecordFile& operator=(const KeyedRecordFile&) = delete;

    // Takes over the stream (which may be null: an empty file), reads the
    // directory and decodes the first key of every directory entry. No chunk
    // is loaded yet. Returns false, leaving an empty file, when the
    // parameters do not fit the stream.
    bool open(std::unique_ptr<ByteStream> stream, const InfoFile& info, std::uint16_t fileNumber);
    bool open(std::unique_ptr<ByteStream> stream, const Parameters& parameters);

    // Number of records; 0 for an empty or unusable file.
    std::int32_t count() const { return recordCount_; }

    // The first record that is not below the key (unsigned bytes, a leading
    // part sorting first), or -1 when every record is below it.
    std::int32_t find(std::span<const unsigned char> key);
    std::int32_t find(const void* key, std::uint32_t length) {
        return find(std::span<const unsigned char>(static_cast<const unsigned char*>(key), length));
    }

    // Rebuilds record n; returns n, or -1 when n is not below the count or
    // the record cannot be decoded. Ascending reads continue the decoding
    // cursor, one step per record.
    std::int32_t read(std::int32_t n);

    // The record rebuilt by the last successful find or read. It lives in the
    // reader's own buffer and stays valid until the next call on this reader.
    std::span<const unsigned char> record() const {
        if (current_ == nullptr) return {};
        return std::span<const unsigned char>(current_, currentLength_);
    }

private:
    // What open learnt about one directory entry.
    struct EntryStart {
        std::uint32_t offset;        // of the entry inside the directory
        std::int32_t firstChunk;     // running sum of the descriptor counts
        std::int32_t firstRecord;    // of its first descriptor
        std::uint32_t keyOffset;     // the first key, spelled inside the directory
        std::uint32_t keyLength;
    };

    std::unique_ptr<ByteStream> stream_;
    Parameters parameters_;
    std::int32_t recordCount_ = 0;
    std::int32_t chunkCount_ = 0;

    // The directory, whole, and what open learnt about each entry.
    BudgetVector<unsigned char> directory_;
    BudgetVector<unsigned char> keyBuffer_;  // chunk keys rebuilt while searching
    BudgetVector<EntryStart> entries_;

    // The loaded chunk and the first record number of each of its blocks,
    // plus one end value.
    BudgetVector<unsigned char> chunk_;
    std::int32_t loadedChunk_ = -1;
    std::int32_t loadedBlocks_ = 0;
    BudgetVector<std::int32_t> blockFirst_;

    // Decoding cursor: the record numbered cursorRecord_ is rebuilt in
    // currentBuffer_ (currentLength_ bytes); readOffset_ is where the next
    // record of block cursorBlock_ begins inside the chunk buffer. current_
    // points at the buffer only while it holds the answer of find or read.
    std::int32_t cursorBlock_ = -1;
    std::int32_t cursorRecord_ = -1;
    std::uint32_t readOffset_ = 0;
    BudgetVector<unsigned char> currentBuffer_;
    const unsigned char* current_ = nullptr;
    std::uint32_t currentLength_ = 0;

    void close();
    bool readDirectory();
    bool loadChunk(std::int32_t chunk, std::int32_t firstRecord);
    // The first record of a chunk as the directory gives it; the record
    // count for the chunk after the last.
    std::int32_t chunkFirstRecord(std::int32_t chunk);
    bool loadChunkForKey(std::span<const unsigned char> key);
    bool loadChunkForRecord(std::int32_t n);
    std::int32_t blockHolding(std::int32_t n) const;
    void startBlock(std::int32_t block);
    bool decodeNext();
    std::span<const unsigned char> entryBytes(std::size_t entry) const;
    std::int32_t blockEnd(std::int32_t block) const { return blockFirst_[block + 1]; }
    std::span<const unsigned char> cursorRecordBytes() const {
        return std::span<const unsigned char>(currentBuffer_.data(), currentLength_);
    }
};

// Record order: unsigned bytes over the shorter length, then the shorter first.
int compareRecords(std::span<const unsigned char> a, std::span<const unsigned char> b);

}  // namespace vx
