// Builds small keyed record files in memory for the table and index tests:
// byte key coding, one directory entry, blocks filled up to a record limit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/info_file.h"
#include "base/memory_stream.h"
#include "search/records/keyed_record_file.h"

namespace vx::testing {

using Bytes = std::string;  // record bytes; may hold NULs

class KeyedFileBuilder {
public:
    static constexpr std::uint16_t kFileNumber = 3;

    explicit KeyedFileBuilder(std::vector<Bytes> records, std::uint32_t blockSize = 256,
                              std::uint32_t recordsPerBlock = 8, std::uint32_t blocksPerChunk = 2)
        : records_(std::move(records)),
          blockSize_(blockSize),
          recordsPerBlock_(recordsPerBlock),
          blocksPerChunk_(blocksPerChunk) {
        std::sort(records_.begin(), records_.end(), [](const Bytes& a, const Bytes& b) {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(),
                [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
        });
        build();
    }

    const std::vector<Bytes>& records() const { return records_; }
    const std::vector<unsigned char>& bytes() const { return file_; }
    const InfoFile& info() const { return info_; }

    std::unique_ptr<KeyedRecordFile> open() const {
        auto file = std::make_unique<KeyedRecordFile>();
        file->open(std::make_unique<MemoryStream>(std::span<const unsigned char>(file_)), info_,
                   kFileNumber);
        return file;
    }

private:
    std::vector<Bytes> records_;
    std::uint32_t blockSize_, recordsPerBlock_, blocksPerChunk_;
    std::vector<unsigned char> file_;
    InfoFile info_;

    static void putU16(std::vector<unsigned char>& out, std::uint32_t v) {
        out.push_back(static_cast<unsigned char>(v >> 8));
        out.push_back(static_cast<unsigned char>(v));
    }
    static void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
        putU16(out, v >> 16);
        putU16(out, v & 0xFFFF);
    }
    static void putLength(std::vector<unsigned char>& out, std::size_t length) {
        if (length < 255) {
            out.push_back(static_cast<unsigned char>(length));
        } else {
            out.push_back(255);
            putU16(out, static_cast<std::uint32_t>(length));
        }
    }
    static std::size_t commonPrefix(const Bytes& a, const Bytes& b) {
        std::size_t n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
        return n;
    }
    static void putFrontCoded(std::vector<unsigned char>& out, const Bytes* previous,
                              const Bytes& record) {
        std::size_t prefix = previous ? commonPrefix(*previous, record) : 0;
        putLength(out, prefix);
        putLength(out, record.size() - prefix);
        out.insert(out.end(), record.begin() + static_cast<std::ptrdiff_t>(prefix), record.end());
    }

    void build() {
        // Blocks, each holding up to recordsPerBlock records that fit.
        std::vector<std::uint32_t> blockFirst;
        std::size_t next = 0;
        while (next < records_.size()) {
            std::vector<unsigned char> block;
            putU16(block, 0);
            std::uint32_t inBlock = 0;
            while (next < records_.size() && inBlock < recordsPerBlock_) {
                std::vector<unsigned char> coded;
                putFrontCoded(coded, inBlock ? &records_[next - 1] : nullptr, records_[next]);
                if (block.size() + coded.size() > blockSize_) break;
                block.insert(block.end(), coded.begin(), coded.end());
                ++inBlock;
                ++next;
            }
            if (inBlock == 0) throw std::runtime_error("record longer than a block");
            block[0] = static_cast<unsigned char>(inBlock >> 8);
            block[1] = static_cast<unsigned char>(inBlock);
            block.resize(blockSize_, 0xA5);  // filler that is not zero
            blockFirst.push_back(static_cast<std::uint32_t>(next - inBlock));
            file_.insert(file_.end(), block.begin(), block.end());
        }
        const std::uint32_t blocks = static_cast<std::uint32_t>(blockFirst.size());
        const std::uint32_t chunks = (blocks + blocksPerChunk_ - 1) / blocksPerChunk_;

        // One directory entry describing every chunk.
        std::vector<unsigned char> entry;
        putU16(entry, chunks);
        const Bytes* previousKey = nullptr;
        for (std::uint32_t c = 0; c < chunks; ++c) {
            std::uint32_t first = blockFirst[c * blocksPerChunk_];
            putU32(entry, first);
            putFrontCoded(entry, previousKey, records_[first]);
            previousKey = &records_[first];
        }
        const std::uint32_t directoryOffset = static_cast<std::uint32_t>(file_.size());
        file_.insert(file_.end(), entry.begin(), entry.end());

        const std::int32_t parameters[9] = {
            static_cast<std::int32_t>(directoryOffset),
            static_cast<std::int32_t>(blocksPerChunk_),
            -1,
            chunks ? 1 : 0,
            static_cast<std::int32_t>(entry.size()),
            static_cast<std::int32_t>(records_.size()),
            static_cast<std::int32_t>(blocks),
            static_cast<std::int32_t>(blockSize_),
            0};
        for (std::uint16_t i = 0; i < 9; ++i) {
            info_.setNumber(kFileNumber, i, static_cast<std::uint32_t>(parameters[i]));
        }
    }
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
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    std::uint32_t bits_ = 0;
};

}  // namespace vx::testing
