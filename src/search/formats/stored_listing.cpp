#include "search/formats/stored_listing.h"

#include <cstring>

namespace vx {

std::uint32_t tableIndexWidth(std::int32_t lastIndex) {
    std::uint32_t width = 0;
    for (std::uint32_t n = lastIndex > 0 ? static_cast<std::uint32_t>(lastIndex) : 0; n != 0; n >>= 1) {
        ++width;
    }
    return width;
}

void BitFieldLayout::build(std::span<const std::uint32_t> widths) {
    std::uint32_t total = 1;  // the clear bit that ends the name
    for (std::uint32_t w : widths) total += w;
    byteCount_ = (total + 7) / 8;
    std::uint32_t at = 8 * byteCount_ - total + 1;
    int i = 0;
    for (std::uint32_t w : widths) {
        if (i == kMaxFields) break;
        width_[i] = w;
        offset_[i] = at;
        at += w;
        ++i;
    }
    count_ = i;
}

StoredListing::StoredListing(std::span<const unsigned char> record, const BitFieldLayout& layout)
    : record_(record), layout_(layout) {
    while (nameLength_ < record_.size() && (record_[nameLength_] & 0x80) != 0) ++nameLength_;
    cursor_ = nameLength_ + layout_.byteCount();
}

void StoredListing::copyName(char* field, std::uint32_t fieldSize) const {
    std::uint32_t n = nameLength_ < fieldSize - 1 ? nameLength_ : fieldSize - 1;
    for (std::uint32_t i = 0; i < n; ++i) field[i] = static_cast<char>(record_[i] & 0x7F);
    std::memset(field + n, 0, fieldSize - n);
}

std::uint32_t StoredListing::field(int index) const {
    std::uint32_t width = layout_.width(index);
    if (width == 0) return 0;
    std::uint32_t bit = layout_.offset(index);
    std::uint32_t at = nameLength_ + bit / 8;
    std::uint32_t word = byteAt(at) << 24 | byteAt(at + 1) << 16 | byteAt(at + 2) << 8 | byteAt(at + 3);
    word <<= bit % 8;
    return word >> (32 - width);
}

std::uint32_t StoredListing::houseNumber() {
    std::uint32_t bytes = field(layout_.count() - 2);
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < bytes; ++i) value = value << 8 | byteAt(cursor_ + i);
    skip(bytes);
    return value;
}

std::span<const unsigned char> StoredListing::rest() const {
    if (cursor_ >= record_.size()) return {};
    return record_.subspan(cursor_);
}

void StoredListing::skip(std::uint32_t count) { cursor_ += count; }

std::uint32_t StoredListing::takeInlineText(char* out, std::uint32_t outSize) {
    std::uint32_t written = 0;
    while (cursor_ < record_.size()) {
        unsigned char c = record_[cursor_++];
        if (written + 1 < outSize) out[written++] = static_cast<char>(c & 0x7F);
        if (c & 0x80) break;
    }
    out[written] = 0;
    return written;
}

std::span<const unsigned char> StoredListing::takeTerminated() {
    std::span<const unsigned char> all = rest();
    if (all.empty()) return all;
    const void* nul = std::memchr(all.data(), 0, all.size());
    std::uint32_t length = nul ? static_cast<std::uint32_t>(static_cast<const unsigned char*>(nul) - all.data())
                               : static_cast<std::uint32_t>(all.size());
    cursor_ += nul ? length + 1 : length;
    return all.first(length);
}

void copyText(char* field, std::uint32_t fieldSize, std::span<const unsigned char> text) {
    std::uint32_t n = text.size() < fieldSize - 1 ? static_cast<std::uint32_t>(text.size()) : fieldSize - 1;
    if (n) std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}

}  // namespace vx
