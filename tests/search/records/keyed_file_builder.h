// Builds keyed record files in memory for tests: sorted records packed
// front-coded into blocks, blocks into chunks, chunks described by a
// directory, with the layout numbers to open them by.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace vx::test
