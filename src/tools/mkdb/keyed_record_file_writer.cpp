/*
 * Streams sorted records into fixed-size blocks and closes the file with a directory of chunk
 * starts. add() codes each record into one block buffer, which goes to the file when the next
 * record does not fit; the first record of each chunk is also kept in memory. finish() writes the
 * last block, then the directory built from those kept records, and returns the numbers that
 * describe the file. The running byte count serves as both the size check and the directory's
 * offset, so all output must go through writeBytes(). Errors are reported through fail().
 */
#include "tools/mkdb/keyed_record_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/byte_writer.h"
#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

namespace {

constexpr std::size_t kLongestLength = kLongestByteCodedLength;
// A block starts with its 16-bit record count.
constexpr std::size_t kBlockHeader = 2;
// Worst-case length bytes of one record in a block, and of a directory
// descriptor (record number, two lengths).
constexpr std::size_t kRecordHeader = 6;
constexpr std::size_t kDescriptorHeader = 4 + 6;
// The 16-bit count of descriptors that starts each directory entry.
constexpr std::size_t kEntryHeader = 2;
constexpr std::uint64_t kLargestFile = 0xFFFFFFFFull;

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

// The first record of a chunk must fit whole in a directory entry as well as in a block, so the
// smaller space decides. With the defaults, 8192 - 2 - 6 = 8184 and 1024 - 2 - 10 = 1012, and
// nibble coding then lowers the limit to 255. The subtractions are unsigned and count on the
// minimum sizes that check() demands.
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
    // The product is taken in 64 bits because 4096 blocks of 1048576 bytes make 2^32, which would
    // wrap to 0 in 32 bits and pass.
    if (blocksPerChunk < 1 || blocksPerChunk > 4096 ||
        static_cast<std::uint64_t>(blocksPerChunk) * blockSize > (64u << 20)) {
        return "blocks per chunk must be at least 1, and a chunk at most 64 MiB";
    }
    if (directoryEntrySize < 32 || directoryEntrySize > 65536) {
        return "directory entry size must be from 32 to 65536 bytes";
    }
    return {};
}

KeyedFileWriter::KeyedFileWriter(std::string path, const KeyedFileLayout& layout)
    : path_(std::move(path)), layout_(layout), block_(layout.blockSize) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr) {
        fail("cannot create " + path_ + ": " + std::strerror(errno));
    }
}

// Closes the file only when finish() has not done so; finish() clears the pointer.
KeyedFileWriter::~KeyedFileWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

// Must agree byte for byte with encodeRecord(), since add() relies on it to keep the block buffer
// from overflowing. In nibble coding, a length from 1 to 15 shares the first byte and any other, 0
// included, takes a byte of its own: prefix 5 with suffix 7 needs 1 + 7 = 8 bytes, prefix 0 with
// suffix 20 needs 3 + 20 = 23.
std::size_t KeyedFileWriter::encodedSize(std::size_t prefix, std::size_t suffix) const {
    if (layout_.nibble) {
        return 1 + (prefix >= 1 && prefix <= 15 ? 0 : 1) + (suffix >= 1 && suffix <= 15 ? 0 : 1) + suffix;
    }
    return byteCodedLengthSize(static_cast<std::uint32_t>(prefix)) +
           byteCodedLengthSize(static_cast<std::uint32_t>(suffix)) + suffix;
}

void KeyedFileWriter::encodeRecord(std::span<const unsigned char> record, std::size_t prefix) {
    const std::size_t suffix = record.size() - prefix;
    unsigned char* const start = block_.data() + kBlockHeader + blockUsed_;
    ByteWriter out(start);
    const auto prefixLength = static_cast<std::uint32_t>(prefix);
    const auto suffixLength = static_cast<std::uint32_t>(suffix);
    if (layout_.nibble) {
        const bool shortPrefix = prefix >= 1 && prefix <= 15;
        const bool shortSuffix = suffix >= 1 && suffix <= 15;
        // Prefix in the high half, suffix in the low: 5 and 7 give 0x57. A half of 0 says that the
        // length follows in a full byte, the prefix's before the suffix's, which is why a true
        // length of 0 cannot stay in its half.
        out.u8((shortPrefix ? prefixLength << 4 : 0) | (shortSuffix ? suffixLength : 0));
        if (!shortPrefix) {
            out.u8(prefixLength);
        }
        if (!shortSuffix) {
            out.u8(suffixLength);
        }
    } else {
        out.byteCodedLength(prefixLength);
        out.byteCodedLength(suffixLength);
    }
    out.bytes(record.subspan(prefix));
    blockUsed_ += static_cast<std::size_t>(out.position() - start);
}

void KeyedFileWriter::add(std::span<const unsigned char> record) {
    if (record.size() > maxRecordLength()) {
        fail("a record of " + std::to_string(record.size()) + " bytes does not fit the blocks of " + path_ +
             " (at most " + std::to_string(maxRecordLength()) + "); choose a larger --block-size or " +
             "--directory-entry-size");
    }
    // previous_ outlives a block flush, so the order is checked across block boundaries too.
    if (started_ && below(record, previous_)) {
        fail("internal error: records of " + path_ + " are not in order");
    }
    if (records_ == 0xFFFFFFFFu) {
        fail("too many records for " + path_);
    }

    // The first record of a block is stored whole, so decoding can start at any block without the
    // one before it.
    std::size_t prefix = blockCount_ == 0 ? 0 : commonPrefix(record, previous_);
    const std::size_t prefixLimit = layout_.nibble ? 255 : kLongestLength;
    prefix = std::min(prefix, prefixLimit);
    // An empty block skips this test, because the length check above already ensures that a whole
    // record fits. The count limit comes from the 16-bit field at the block's start.
    if (blockCount_ != 0 &&
        (kBlockHeader + blockUsed_ + encodedSize(prefix, record.size() - prefix) > layout_.blockSize ||
         blockCount_ == 0xFFFF)) {
        flushBlock();
        prefix = 0;
    }
    // Has to come after the possible flush, which moves blocks_ on to the block this record lands
    // in. With 8 blocks per chunk, blocks 0, 8, 16 and so on start one. records_ is not yet
    // raised, so it is this record's number, counted from 0.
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
    ByteWriter(block_.data()).u16(blockCount_);
    // The buffer is reused, so the tail would otherwise carry bytes of an earlier, fuller block.
    // Writing the full size each time puts block n at n times the block size.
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
    // Points at a key inside chunks_, which must not change during the loop. Null means that the
    // next descriptor opens a new entry.
    const std::vector<unsigned char>* previousKey = nullptr;
    auto closeEntry = [&] {
        ByteWriter(entry.data()).u16(inEntry);
        entry.resize(layout_.directoryEntrySize, 0);
        writeBytes(entry.data(), entry.size());
        ++directoryEntries_;
    };
    for (const ChunkStart& chunk : chunks_) {
        // The second round happens only when the descriptor did not fit the open entry. Its prefix
        // counted on a key in that entry, so it is coded anew with prefix 0 and then starts the
        // next entry.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::size_t prefix = previousKey == nullptr ? 0 : commonPrefix(chunk.key, *previousKey);
            descriptor.clear();
            auto writer = appendingTo(descriptor);
            writer.u32(chunk.firstRecord);
            writer.byteCodedLength(static_cast<std::uint32_t>(prefix));
            writer.byteCodedLength(static_cast<std::uint32_t>(chunk.key.size() - prefix));
            writer.bytes(std::span(chunk.key).subspan(prefix));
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

WrittenKeyedFile KeyedFileWriter::finish() {
    // Also true when nothing was added, as no block has been written then.
    if (blockCount_ != 0 || blocks_ == 0) {
        // An empty file still gets one block (count 0) and one chunk, so
        // that every reader finds a well-formed, if empty, file.
        if (blocks_ == 0 && blockCount_ == 0) {
            chunks_.push_back({0, {}});
        }
        flushBlock();
    }
    // The numbers go to the information file as 32-bit items; the reader
    // takes them as signed ones.
    auto item = [](std::uint64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); };
    WrittenKeyedFile written;
    KeyedFileParameters& p = written.parameters;
    // Taken before writeDirectory(), which moves written_ on; at this point it is the end of the
    // blocks. The entry count below, in contrast, is known only after that call.
    p.directoryOffset = item(written_);
    writeDirectory();
    p.blocksPerChunk = item(layout_.blocksPerChunk);
    p.unused = 0;
    p.directoryEntries = item(directoryEntries_);
    p.directoryEntrySize = item(layout_.directoryEntrySize);
    p.recordCount = item(records_);
    p.blockCount = item(blocks_);
    p.blockSize = item(layout_.blockSize);
    p.nibbleCoding = layout_.nibble;
    written.fileBytes = written_;
    // Buffered bytes may reach the disk only here, so a full disk can first show as a failed
    // close. The pointer is cleared before fail() so that the destructor cannot close the file a
    // second time.
    if (std::fclose(file_) != 0) {
        file_ = nullptr;
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
    file_ = nullptr;
    return written;
}

}  // namespace vx::mkdb
