// Builds keyed record files in memory for tests: sorted records packed
// front-coded into blocks, blocks into chunks, chunks described by a
// directory, with the layout numbers to open them by.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/info_file.h"
#include "base/memory_stream.h"
#include "search/records/keyed_record_file.h"

namespace vx::test {

using Bytes = std::vector<unsigned char>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct KeyedFileShape {
    std::uint32_t blockSize = 64;
    std::uint32_t blocksPerChunk = 2;
    std::uint32_t chunksPerEntry = 3;
    std::uint32_t recordsPerBlock = 0;  // 0: as many as fit
    bool nibble = false;
    std::uint32_t directoryGap = 0;  // filler bytes between the blocks and the directory
    unsigned char filler = 0xA5;     // what unused block and entry bytes hold
};

struct BuiltKeyedFile {
    Bytes bytes;
    KeyedRecordFile::Parameters parameters;
};

namespace detail {

inline void putU16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

inline void putU32(Bytes& out, std::uint32_t v) {
    putU16(out, v >> 16);
    putU16(out, v & 0xFFFF);
}

// One byte, or 255 and the length in two bytes.
inline void putByteLength(Bytes& out, std::uint32_t length) {
    if (length < 255) {
        out.push_back(static_cast<unsigned char>(length));
    } else {
        out.push_back(255);
        putU16(out, length);
    }
}

inline std::size_t commonPrefix(const Bytes& a, const Bytes& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

inline Bytes codeRecord(const Bytes* previous, const Bytes& record, bool nibble) {
    std::size_t prefix = previous != nullptr ? commonPrefix(*previous, record) : 0;
    if (nibble) prefix = std::min<std::size_t>(prefix, 255);
    std::size_t suffix = record.size() - prefix;
    Bytes out;
    if (nibble) {
        unsigned char head = static_cast<unsigned char>(((prefix >= 1 && prefix <= 15) ? prefix << 4 : 0) |
                                                        ((suffix >= 1 && suffix <= 15) ? suffix : 0));
        out.push_back(head);
        if ((head >> 4) == 0) out.push_back(static_cast<unsigned char>(prefix));
        if ((head & 0x0F) == 0) out.push_back(static_cast<unsigned char>(suffix));
    } else {
        putByteLength(out, static_cast<std::uint32_t>(prefix));
        putByteLength(out, static_cast<std::uint32_t>(suffix));
    }
    out.insert(out.end(), record.begin() + static_cast<std::ptrdiff_t>(prefix), record.end());
    return out;
}

}  // namespace detail

// The records must be sorted and each must fit a block.
inline BuiltKeyedFile buildKeyedFile(const std::vector<Bytes>& records, const KeyedFileShape& shape) {
    struct Block {
        std::uint32_t firstRecord;
        Bytes bytes;  // the coded records
        std::uint32_t count = 0;
    };
    std::vector<Block> blocks;
    const Bytes* previous = nullptr;
    for (std::size_t i = 0; i < records.size(); ++i) {
        bool full = blocks.empty() || (shape.recordsPerBlock != 0 && blocks.back().count == shape.recordsPerBlock);
        Bytes coded = detail::codeRecord(full ? nullptr : previous, records[i], shape.nibble);
        if (!full && 2 + blocks.back().bytes.size() + coded.size() > shape.blockSize) full = true;
        if (full) {
            blocks.push_back(Block{static_cast<std::uint32_t>(i), {}, 0});
            coded = detail::codeRecord(nullptr, records[i], shape.nibble);
            if (2 + coded.size() > shape.blockSize) throw std::runtime_error("record longer than a block");
        }
        blocks.back().bytes.insert(blocks.back().bytes.end(), coded.begin(), coded.end());
        ++blocks.back().count;
        previous = &records[i];
    }

    BuiltKeyedFile built;
    for (const Block& block : blocks) {
        Bytes raw;
        detail::putU16(raw, block.count);
        raw.insert(raw.end(), block.bytes.begin(), block.bytes.end());
        raw.resize(shape.blockSize, shape.filler);
        built.bytes.insert(built.bytes.end(), raw.begin(), raw.end());
    }
    built.bytes.insert(built.bytes.end(), shape.directoryGap, shape.filler);

    // Directory entries: chunksPerEntry descriptors each, keys front-coded
    // within the entry.
    std::vector<Bytes> entries;
    const std::size_t chunkCount = (blocks.size() + shape.blocksPerChunk - 1) / shape.blocksPerChunk;
    for (std::size_t c = 0; c < chunkCount; c += shape.chunksPerEntry) {
        std::size_t inEntry = std::min<std::size_t>(shape.chunksPerEntry, chunkCount - c);
        Bytes entry;
        detail::putU16(entry, static_cast<std::uint32_t>(inEntry));
        const Bytes* previousKey = nullptr;
        for (std::size_t k = 0; k < inEntry; ++k) {
            const Block& first = blocks[(c + k) * shape.blocksPerChunk];
            const Bytes& key = records[first.firstRecord];
            std::size_t prefix = previousKey != nullptr ? detail::commonPrefix(*previousKey, key) : 0;
            detail::putU32(entry, first.firstRecord);
            detail::putByteLength(entry, static_cast<std::uint32_t>(prefix));
            detail::putByteLength(entry, static_cast<std::uint32_t>(key.size() - prefix));
            entry.insert(entry.end(), key.begin() + static_cast<std::ptrdiff_t>(prefix), key.end());
            previousKey = &key;
        }
        entries.push_back(std::move(entry));
    }
    std::size_t entrySize = 2;
    for (const Bytes& entry : entries) entrySize = std::max(entrySize, entry.size() + 3);

    KeyedRecordFile::Parameters& p = built.parameters;
    p.directoryOffset = static_cast<std::int32_t>(built.bytes.size());
    for (Bytes& entry : entries) {
        entry.resize(entrySize, shape.filler);
        built.bytes.insert(built.bytes.end(), entry.begin(), entry.end());
    }
    p.blocksPerChunk = static_cast<std::int32_t>(shape.blocksPerChunk);
    p.directoryEntries = static_cast<std::int32_t>(entries.size());
    p.directoryEntrySize = static_cast<std::int32_t>(entrySize);
    p.recordCount = static_cast<std::int32_t>(records.size());
    p.blockCount = static_cast<std::int32_t>(blocks.size());
    p.blockSize = static_cast<std::int32_t>(shape.blockSize);
    p.nibbleCoding = shape.nibble;
    return built;
}

// A small keyed file for the table and index tests, kept under file number
// kFileNumber of an information file: records given as text (which may hold
// NULs) and sorted here, byte key coding, one directory entry.
class KeyedFileBuilder {
public:
    static constexpr std::uint16_t kFileNumber = 3;

    explicit KeyedFileBuilder(std::vector<std::string> records, std::uint32_t blockSize = 256,
                              std::uint32_t recordsPerBlock = 8, std::uint32_t blocksPerChunk = 2)
        : records_(std::move(records)) {
        std::sort(records_.begin(), records_.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
        });
        std::vector<Bytes> sorted;
        for (const std::string& record : records_) sorted.push_back(bytesOf(record));
        KeyedFileShape shape;
        shape.blockSize = blockSize;
        shape.blocksPerChunk = blocksPerChunk;
        shape.chunksPerEntry = std::numeric_limits<std::uint16_t>::max();
        shape.recordsPerBlock = recordsPerBlock;
        built_ = buildKeyedFile(sorted, shape);
        const KeyedRecordFile::Parameters& p = built_.parameters;
        const std::int32_t items[9] = {p.directoryOffset,  p.blocksPerChunk,     p.unused,
                                       p.directoryEntries, p.directoryEntrySize, p.recordCount,
                                       p.blockCount,       p.blockSize,          p.nibbleCoding ? 1 : 0};
        for (std::uint16_t i = 0; i < 9; ++i) {
            info_.setNumber(kFileNumber, i, static_cast<std::uint32_t>(items[i]));
        }
    }

    const std::vector<std::string>& records() const { return records_; }
    const Bytes& bytes() const { return built_.bytes; }
    const InfoFile& info() const { return info_; }

    std::unique_ptr<KeyedRecordFile> open() const {
        auto file = std::make_unique<KeyedRecordFile>();
        file->open(std::make_unique<MemoryStream>(std::span<const unsigned char>(built_.bytes)), info_, kFileNumber);
        return file;
    }

private:
    std::vector<std::string> records_;
    BuiltKeyedFile built_;
    InfoFile info_;
};

// Writes bit fields most significant bit first; the last byte is padded
// with zero bits.
class BitWriter {
public:
    void put(std::uint32_t value, std::uint32_t width) {
        for (std::uint32_t i = width; i-- > 0;) {
            if (bits_ % 8 == 0) bytes_.push_back('\0');
            if ((value >> i) & 1) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (bits_ % 8)));
            ++bits_;
        }
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::uint32_t bits_ = 0;
};

}  // namespace vx::test
