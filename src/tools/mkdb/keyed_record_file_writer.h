// Writes the keyed record file that search/records/keyed_record_file.h
// reads: records in ascending byte order, front-coded in fixed-size blocks,
// blocks grouped into chunks, and after the blocks a directory that spells
// the first record of every chunk. The file itself holds no parameters;
// they go to the database's information file (KeyedFileParameters::toInfo).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "search/records/keyed_file_parameters.h"

namespace vx::mkdb {

// The defaults come from the layout table in bench/RESULTS.md: nibble
// coding makes the files smallest (its lengths of one byte suit the short
// records of every file), and blocks of 8 KiB in chunks of 64 KiB are as
// fast as 4 KiB ones once blocks are kept rebuilt, with fewer block starts.
struct KeyedFileLayout {
    std::uint32_t blockSize = 8192;
    std::uint32_t blocksPerChunk = 8;
    std::uint32_t directoryEntrySize = 1024;
    bool nibble = true;  // key coding of the records in the blocks

    // The longest record that fits a block and a directory entry.
    std::uint32_t maxRecordLength() const;
    // Empty when the numbers can be used, else what is wrong.
    std::string check() const;
};

// A finished file: the numbers a reader needs, and its size for the
// builder's summary.
struct WrittenKeyedFile {
    KeyedFileParameters parameters;
    std::uint64_t fileBytes = 0;
};

class KeyedFileWriter {
public:
    // Creates the file; failures end the build (see fail()).
    KeyedFileWriter(std::string path, const KeyedFileLayout& layout);
    ~KeyedFileWriter();
    KeyedFileWriter(const KeyedFileWriter&) = delete;
    KeyedFileWriter& operator=(const KeyedFileWriter&) = delete;

    // Records must come in ascending order (equal neighbours allowed) and
    // be at most maxRecordLength() bytes long.
    void add(std::span<const unsigned char> record);
    void add(const std::string& record) { add({reinterpret_cast<const unsigned char*>(record.data()), record.size()}); }

    // Writes the last block and the directory and closes the file.
    WrittenKeyedFile finish();

    std::uint32_t maxRecordLength() const { return layout_.maxRecordLength(); }

private:
    struct ChunkStart {
        std::uint32_t firstRecord;
        std::vector<unsigned char> key;
    };

    std::size_t encodedSize(std::size_t prefix, std::size_t suffix) const;
    void encodeRecord(std::span<const unsigned char> record, std::size_t prefix);
    void flushBlock();
    void writeDirectory();
    void writeBytes(const void* data, std::size_t size);

    std::string path_;
    KeyedFileLayout layout_;
    std::FILE* file_ = nullptr;
    std::vector<unsigned char> block_;
    std::size_t blockUsed_ = 0;
    std::uint32_t blockCount_ = 0;  // records in the current block
    std::vector<unsigned char> previous_;
    bool started_ = false;  // a record has been added
    std::uint32_t records_ = 0;
    std::uint32_t blocks_ = 0;  // blocks written
    std::uint64_t written_ = 0;
    std::vector<ChunkStart> chunks_;
    std::uint32_t directoryEntries_ = 0;
};

}  // namespace vx::mkdb
