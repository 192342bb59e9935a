#include "search/tables/index_cursor.h"

#include "search/records/keyed_record_file.h"

namespace vx {

IndexCursor::IndexCursor(std::unique_ptr<KeyedRecordFile> file) : file_(std::move(file)) {}

IndexCursor::~IndexCursor() = default;

std::int32_t IndexCursor::count() const { return file_ ? file_->count() : 0; }

std::int32_t IndexCursor::find(std::span<const unsigned char> key) { return file_ ? file_->find(key) : -1; }

std::span<const unsigned char> IndexCursor::peek(std::int32_t entryNumber) {
    if (!file_ || entryNumber < 0 || file_->read(entryNumber) != entryNumber) return {};
    return file_->record();
}

bool IndexCursor::load(std::int32_t entryNumber) {
    if (!file_ || entryNumber < 0 || file_->read(entryNumber) != entryNumber) return false;
    std::span<const unsigned char> record = file_->record();
    entry_.assign(record.begin(), record.end());
    entryNumber_ = entryNumber;
    bit_ = 0;
    return true;
}

std::uint32_t IndexCursor::bitsLeft() const {
    std::uint64_t total = static_cast<std::uint64_t>(entry_.size()) * 8;
    return bit_ < total ? static_cast<std::uint32_t>(total - bit_) : 0;
}

std::uint32_t IndexCursor::takeBits(std::uint32_t count) {
    // Five bytes from the one holding the first wanted bit cover any 32 bits
    // at any bit offset; bytes past the entry read as zero.
    std::uint64_t window = 0;
    const std::size_t firstByte = bit_ / 8;
    for (std::size_t k = 0; k < 5; ++k) {
        std::size_t at = firstByte + k;
        window = (window << 8) | (at < entry_.size() ? entry_[at] : 0);
    }
    const std::uint32_t shift = 40 - bit_ % 8 - count;
    const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
    bit_ += count;
    return static_cast<std::uint32_t>((window >> shift) & mask);
}

}  // namespace vx
