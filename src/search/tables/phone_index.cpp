#include "search/tables/phone_index.h"

#include <cstring>

#include "search/records/keyed_record_file.h"
#include "search/tables/posting_bits.h"

namespace vx {

namespace {

// Entry layout: area code, the first posting's 7-digit number as text, then
// the bit string.
constexpr std::size_t kAreaLength = 3;
constexpr std::size_t kNumberLength = 7;
constexpr std::uint32_t kFirstPostingBit = (kAreaLength + kNumberLength) * 8;

// Digits read as a number; the caller has checked that they are there.
std::uint32_t decimalValue(const unsigned char* digits, std::size_t length) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i) value = value * 10 + (digits[i] - '0');
    return value;
}

// The query's digits after the area code, padded with '0' to seven digits.
std::uint32_t targetNumber(const char* phone, std::size_t length) {
    unsigned char digits[kNumberLength];
    std::memset(digits, '0', sizeof digits);
    if (length > kAreaLength) {
        std::size_t typed = length - kAreaLength;
        std::memcpy(digits, phone + kAreaLength, typed < kNumberLength ? typed : kNumberLength);
    }
    return decimalValue(digits, kNumberLength);
}

}  // namespace

PhoneIndex::PhoneIndex(std::unique_ptr<KeyedRecordFile> file) : cursor_(std::move(file)) {}

PhoneIndex::~PhoneIndex() = default;

bool PhoneIndex::enterEntry(std::int32_t entryNumber) { return cursor_.load(entryNumber) && restartEntry(); }

bool PhoneIndex::restartEntry() {
    std::span<const unsigned char> bytes = cursor_.bytes();
    cursor_.setBitPosition(kFirstPostingBit);
    if (bytes.size() < kAreaLength + kNumberLength || !cursor_.hasBits(postings::kPostingBits)) {
        // An entry cut short ends the walk until the next start.
        positioned_ = false;
        return false;
    }
    number_ = decimalValue(bytes.data() + kAreaLength, kNumberLength);
    posting_ = static_cast<std::int32_t>(cursor_.takeBits(postings::kPostingBits));
    ordinal_ = 0;
    positioned_ = true;
    return true;
}

bool PhoneIndex::stepWithinEntry() {
    // A delta code is 0 b (grows by b + 1) or 1 vvvv (grows by v).
    if (cursor_.bitsLeft() < postings::kPaddingLimit) return false;
    const std::uint32_t before = cursor_.bitPosition();
    std::uint32_t delta;
    if (cursor_.takeBits(1) == 0) {
        if (!cursor_.hasBits(1 + postings::kPostingBits)) {
            cursor_.setBitPosition(before);
            return false;
        }
        delta = cursor_.takeBits(1) + 1;
    } else {
        if (!cursor_.hasBits(4 + postings::kPostingBits)) {
            cursor_.setBitPosition(before);
            return false;
        }
        delta = cursor_.takeBits(4);
    }
    number_ += delta;
    posting_ = static_cast<std::int32_t>(cursor_.takeBits(postings::kPostingBits));
    ++ordinal_;
    return true;
}

bool PhoneIndex::walkToOrdinal(std::uint32_t ordinal) {
    if (!restartEntry()) return false;
    while (ordinal_ < ordinal) {
        if (!stepWithinEntry()) return false;
    }
    return true;
}

std::int32_t PhoneIndex::start(const ListingRecord& query) {
    positioned_ = false;
    const std::size_t length = strnlen(query.phone, sizeof query.phone);
    std::int32_t entry = cursor_.find({reinterpret_cast<const unsigned char*>(query.phone), length});
    // The wanted number may lie inside the run of the entry before the one
    // found; past the last entry it may still lie inside the last one's run.
    if (entry == -1) {
        entry = cursor_.count() - 1;
    } else if (entry > 0) {
        --entry;
    }
    if (entry < 0 || !enterEntry(entry)) return -1;

    const std::uint32_t target = targetNumber(query.phone, length);
    const std::int32_t wanted = query.recordNumber();
    for (int moves = 0; wanted == -1 ? number_ < target : posting_ != wanted; ++moves) {
        if (moves == kMaxPositioningMoves || next() == -1) return -1;
    }
    return posting_;
}

std::int32_t PhoneIndex::next() {
    if (!positioned_) return -1;
    if (stepWithinEntry()) return posting_;
    const std::int32_t following = cursor_.entryNumber() + 1;
    if (following >= cursor_.count() || !enterEntry(following)) return -1;
    return posting_;
}

std::int32_t PhoneIndex::previous() {
    if (!positioned_) return -1;
    if (ordinal_ > 0) return walkToOrdinal(ordinal_ - 1) ? posting_ : -1;
    const std::int32_t preceding = cursor_.entryNumber() - 1;
    if (preceding < 0 || !enterEntry(preceding)) return -1;
    while (stepWithinEntry()) {
    }
    return posting_;
}

}  // namespace vx
