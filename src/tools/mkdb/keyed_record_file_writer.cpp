#include "tools/mkdb/keyed_record_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

namespace {

// Lengths in the byte coding: one byte, or 255 and a 16-bit number.
constexpr std::size_t kEscape = 255;
constexpr std::size_t kLongestLength = 0xFFFF;
// A block starts with its 16-bit record count.
constexpr std::size_t kBlockHeader = 2;
// Worst-case length bytes of one record in a block, and of a directory
// descriptor (record number, two lengths).
constexpr std::size_t kRecordHeader = 6;
constexpr std::size_t kDescriptorHeader = 4 + 6;
constexpr std::size_t kEntryHeader = 2;
constexpr std::uint64_t kLargestFile = 0xFFFFFFFFull;

std::size_t byteLengthSize(std::size_t length) { return length < kEscape ? 1 : 3; }

// Writes a length in the byte coding through out (a block's bytes, or a
// directory entry's back inserter) and returns out past it.
template <class Out>
Out putLength(Out out, std::size_t length) {
    if (length < kEscape) {
        *out++ = static_cast<unsigned char>(length);
    } else {
        *out++ = static_cast<unsigned char>(kEscape);
        *out++ = static_cast<unsigned char>(length >> 8);
        *out++ = static_cast<unsigned char>(length);
    }
    return out;
}

void putU32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

std::size_t commonPrefix(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    return i;
}

bool below(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

std::uint32_t KeyedFileLayout::maxRecordLength() const {
    std::size_t limit = std::min<std::size_t>(blockSize - kBlockHeader - kRecordHeader,
                                              directoryEntrySize - kEntryHeader - kDescriptorHeader);
    // The nibble coding has no escape: a length is at most one byte.
    limit = std::min(limit, nibble ? std::size_t{255} : kLongestLength);
    return static_cast<std::uint32_t>(limit);
}

std::string KeyedFileLayout::check() const {
    if (blockSize < 64 || blockSize > 1048576) {
        return "block size must be from 64 to 1048576 bytes";
    }
    if (blocksPerChunk < 1 || blocksPerChunk > 4096 ||
        static_cast<std::uint64_t>(blocksPerChunk) * blockSize > (64u << 20)) {
        return "blocks per chunk must be at least 1, and a chunk at most 64 MiB";
    }
    if (directoryEntrySize < 32 || directoryEntrySize > 65536) {
        return "directory entry size must be from 32 to 65536 bytes";
    }
    return {};
}

std::uint32_t KeyedFileParameters::item(int i) const {
    const std::uint32_t items[] = {directoryOffset,    blocksPerChunk, unused, directoryEntries,
                                   directoryEntrySize, records,        blocks, blockSize,
                                   keyCoding};
    return items[i];
}

KeyedFileWriter::KeyedFileWriter(std::string path, const KeyedFileLayout& layout)
    : path_(std::move(path)), layout_(layout), block_(layout.blockSize) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr) {
        fail("cannot create " + path_ + ": " + std::strerror(errno));
    }
}

KeyedFileWriter::~KeyedFileWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::size_t KeyedFileWriter::encodedSize(std::size_t prefix, std::size_t suffix) const {
    if (layout_.nibble) {
        return 1 + (prefix >= 1 && prefix <= 15 ? 0 : 1) + (suffix >= 1 && suffix <= 15 ? 0 : 1) + suffix;
    }
    return byteLengthSize(prefix) + byteLengthSize(suffix) + suffix;
}

void KeyedFileWriter::encodeRecord(std::span<const unsigned char> record, std::size_t prefix) {
    const std::size_t suffix = record.size() - prefix;
    unsigned char* out = block_.data() + kBlockHeader + blockUsed_;
    std::size_t n = 0;
    if (layout_.nibble) {
        const bool shortPrefix = prefix >= 1 && prefix <= 15;
        const bool shortSuffix = suffix >= 1 && suffix <= 15;
        out[n++] = static_cast<unsigned char>((shortPrefix ? prefix << 4 : 0) | (shortSuffix ? suffix : 0));
        if (!shortPrefix) {
            out[n++] = static_cast<unsigned char>(prefix);
        }
        if (!shortSuffix) {
            out[n++] = static_cast<unsigned char>(suffix);
        }
    } else {
        n = static_cast<std::size_t>(putLength(putLength(out, prefix), suffix) - out);
    }
    if (suffix != 0) {
        std::memcpy(out + n, record.data() + prefix, suffix);
    }
    blockUsed_ += n + suffix;
}

void KeyedFileWriter::add(std::span<const unsigned char> record) {
    if (record.size() > maxRecordLength()) {
        fail("a record of " + std::to_string(record.size()) + " bytes does not fit the blocks of " + path_ +
             " (at most " + std::to_string(maxRecordLength()) + "); choose a larger --block-size or " +
             "--directory-entry-size");
    }
    if (started_ && below(record, previous_)) {
        fail("internal error: records of " + path_ + " are not in order");
    }
    if (records_ == 0xFFFFFFFFu) {
        fail("too many records for " + path_);
    }

    std::size_t prefix = blockCount_ == 0 ? 0 : commonPrefix(record, previous_);
    const std::size_t prefixLimit = layout_.nibble ? 255 : kLongestLength;
    prefix = std::min(prefix, prefixLimit);
    if (blockCount_ != 0 &&
        (kBlockHeader + blockUsed_ + encodedSize(prefix, record.size() - prefix) > layout_.blockSize ||
         blockCount_ == 0xFFFF)) {
        flushBlock();
        prefix = 0;
    }
    if (blockCount_ == 0 && blocks_ % layout_.blocksPerChunk == 0) {
        chunks_.push_back({records_, {record.begin(), record.end()}});
    }
    encodeRecord(record, prefix);
    ++blockCount_;
    ++records_;
    previous_.assign(record.begin(), record.end());
    started_ = true;
}

void KeyedFileWriter::writeBytes(const void* data, std::size_t size) {
    written_ += size;
    if (written_ > kLargestFile) {
        fail(path_ + " would be larger than 4 GiB");
    }
    if (std::fwrite(data, 1, size, file_) != size) {
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

void KeyedFileWriter::flushBlock() {
    block_[0] = static_cast<unsigned char>(blockCount_ >> 8);
    block_[1] = static_cast<unsigned char>(blockCount_);
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(kBlockHeader + blockUsed_), block_.end(), 0);
    writeBytes(block_.data(), block_.size());
    ++blocks_;
    blockUsed_ = 0;
    blockCount_ = 0;
}

void KeyedFileWriter::writeDirectory() {
    // Each entry holds as many chunk descriptors as fit; a descriptor's key
    // is front-coded against the one before it in the same entry.
    std::vector<unsigned char> entry;
    std::vector<unsigned char> descriptor;
    std::uint32_t inEntry = 0;
    const std::vector<unsigned char>* previousKey = nullptr;
    auto closeEntry = [&] {
        entry[0] = static_cast<unsigned char>(inEntry >> 8);
        entry[1] = static_cast<unsigned char>(inEntry);
        entry.resize(layout_.directoryEntrySize, 0);
        writeBytes(entry.data(), entry.size());
        ++directoryEntries_;
    };
    for (const ChunkStart& chunk : chunks_) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::size_t prefix = previousKey == nullptr ? 0 : commonPrefix(chunk.key, *previousKey);
            descriptor.clear();
            putU32(descriptor, chunk.firstRecord);
            putLength(putLength(std::back_inserter(descriptor), prefix), chunk.key.size() - prefix);
            descriptor.insert(descriptor.end(), chunk.key.begin() + static_cast<std::ptrdiff_t>(prefix),
                              chunk.key.end());
            if (previousKey != nullptr &&
                (entry.size() + descriptor.size() > layout_.directoryEntrySize || inEntry == 0xFFFF)) {
                closeEntry();
                previousKey = nullptr;
                continue;  // code it again as the first of a new entry
            }
            if (previousKey == nullptr) {
                // maxRecordLength() keeps every descriptor within an entry.
                if (kEntryHeader + descriptor.size() > layout_.directoryEntrySize) {
                    fail("internal error: a chunk key of " + path_ + " does not fit a directory entry");
                }
                entry.assign(kEntryHeader, 0);
                inEntry = 0;
            }
            entry.insert(entry.end(), descriptor.begin(), descriptor.end());
            ++inEntry;
            previousKey = &chunk.key;
            break;
        }
    }
    if (previousKey != nullptr) {
        closeEntry();
    }
}

KeyedFileParameters KeyedFileWriter::finish() {
    if (blockCount_ != 0 || blocks_ == 0) {
        // An empty file still gets one block (count 0) and one chunk, so
        // that every reader finds a well-formed, if empty, file.
        if (blocks_ == 0 && blockCount_ == 0) {
            chunks_.push_back({0, {}});
        }
        flushBlock();
    }
    KeyedFileParameters p;
    p.directoryOffset = static_cast<std::uint32_t>(written_);
    writeDirectory();
    p.blocksPerChunk = layout_.blocksPerChunk;
    p.directoryEntries = directoryEntries_;
    p.directoryEntrySize = layout_.directoryEntrySize;
    p.records = records_;
    p.blocks = blocks_;
    p.blockSize = layout_.blockSize;
    p.keyCoding = layout_.nibble ? 1 : 0;
    p.fileBytes = written_;
    if (std::fclose(file_) != 0) {
        file_ = nullptr;
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
    file_ = nullptr;
    return p;
}

}  // namespace vx::mkdb
