// Reading the parts of one stored listing (a record of the main record file)
// in the order a scan needs them, so that a candidate can be rejected after
// looking at its name or a bit-field value without decoding the rest.
#pragma once

#include <cstdint>
#include <span>

namespace vx {

// Bits needed for an index into a table whose last entry number is given:
// the significant bits of lastIndex, 0 for a table of one entry.
std::uint32_t tableIndexWidth(std::int32_t lastIndex);

// Where each unsigned field of the bit field lies. The fields are packed
// most significant bit first and end on the last bit of the bit field; the
// bit field is preceded by at least one zero bit, which ends the name.
class BitFieldLayout {
public:
    static constexpr int kMaxFields = 8;

    // widths: every field in stored order.
    void build(std::span<const std::uint32_t> widths);

    std::uint32_t byteCount() const { return byteCount_; }
    int count() const { return count_; }
    std::uint32_t width(int field) const { return width_[field]; }
    std::uint32_t offset(int field) const { return offset_[field]; }

private:
    std::uint32_t byteCount_ = 1;
    int count_ = 0;
    std::uint32_t width_[kMaxFields] = {};
    std::uint32_t offset_[kMaxFields] = {};
};

// A cursor over one stored listing. Reads never step outside the record:
// bytes missing at its end read as zero.
class StoredListing {
public:
    StoredListing(std::span<const unsigned char> record, const BitFieldLayout& layout);

    // The name: the leading bytes with their top bit set.
    std::uint32_t nameLength() const { return nameLength_; }
    // Writes the name with the top bits cleared into a field of fieldSize
    // bytes, cut to fit and NUL-padded.
    void copyName(char* field, std::uint32_t fieldSize) const;

    std::uint32_t field(int index) const;

    // The last two fields of every format are the house number's byte count
    // and the telephone number; the house number follows the bit field. After houseNumber() the cursor stands on
    // the rest of the record.
    std::uint32_t houseNumber();
    std::uint32_t telephoneValue() const { return field(layout_.count() - 1); }

    // The unread rest of the record.
    std::span<const unsigned char> rest() const;
    void skip(std::uint32_t count);
    // An inline text: characters up to and including the one whose top bit
    // is set. Writes it (top bit cleared) into out, cut to outSize - 1, and
    // returns its length as written.
    std::uint32_t takeInlineText(char* out, std::uint32_t outSize);
    // A NUL-terminated text (or the rest when no NUL follows).
    std::span<const unsigned char> takeTerminated();

private:
    std::uint32_t byteAt(std::uint32_t at) const { return at < record_.size() ? record_[at] : 0; }

    std::span<const unsigned char> record_;
    const BitFieldLayout& layout_;
    std::uint32_t nameLength_ = 0;
    std::uint32_t cursor_ = 0;
};

// Writes a span as a NUL-terminated text into a fixed field, cut to fit.
void copyText(char* field, std::uint32_t fieldSize, std::span<const unsigned char> text);

}  // namespace vx
