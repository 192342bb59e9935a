#include "search/tables/address_index.h"

#include <algorithm>
#include <cstring>

#include "search/records/keyed_record_file.h"
#include "search/tables/posting_bits.h"

namespace vx {

namespace {

constexpr std::size_t kHouseNumberBytes = 3;

// Where the bit string of an entry begins: after town, NUL, street, NUL and
// the house number. Zero when the entry has no such head.
std::uint32_t postingsStart(std::span<const unsigned char> entry) {
    const unsigned char* end = entry.data() + entry.size();
    const unsigned char* townEnd = std::find(entry.data(), end, 0);
    if (townEnd == end) return 0;
    const unsigned char* streetEnd = std::find(townEnd + 1, end, 0);
    if (streetEnd == end) return 0;
    std::size_t head = static_cast<std::size_t>(streetEnd - entry.data()) + 1 + kHouseNumberBytes;
    if (head > entry.size()) return 0;
    return static_cast<std::uint32_t>(head * 8);
}

}  // namespace

AddressIndex::AddressIndex(std::unique_ptr<KeyedRecordFile> file) : cursor_(std::move(file)) {}

AddressIndex::~AddressIndex() = default;

bool AddressIndex::beginsWithCity(std::span<const unsigned char> entry) const {
    return entry.size() >= city_.size() &&
           (city_.empty() || std::memcmp(entry.data(), city_.data(), city_.size()) == 0);
}

bool AddressIndex::enterEntry(std::int32_t entryNumber, bool atLastPosting) {
    if (!cursor_.load(entryNumber)) return false;
    firstBit_ = postingsStart(cursor_.bytes());
    cursor_.setBitPosition(firstBit_);
    if (firstBit_ == 0 || !cursor_.hasBits(postings::kPostingBits)) {
        // An entry cut short ends the walk until the next start.
        positioned_ = false;
        return false;
    }
    if (atLastPosting) {
        std::uint32_t more = (cursor_.bitsLeft() - postings::kPostingBits) / postings::kPostingBits;
        cursor_.setBitPosition(firstBit_ + more * postings::kPostingBits);
    }
    posting_ = static_cast<std::int32_t>(cursor_.takeBits(postings::kPostingBits));
    positioned_ = true;
    return true;
}

std::int32_t AddressIndex::start(const ListingRecord& query) {
    positioned_ = false;
    city_.assign(query.city, strnlen(query.city, sizeof query.city));

    // Key: city [NUL street [NUL house number as 3 bytes]].
    BudgetString key = city_;
    const std::size_t streetLength = strnlen(query.street, sizeof query.street);
    const std::uint32_t house = query.houseNumber();
    const bool keyHasHouse = streetLength > 0 && house != 0;
    if (streetLength > 0) {
        key.push_back('\0');
        key.append(query.street, streetLength);
        if (keyHasHouse) {
            key.push_back('\0');
            key.push_back(static_cast<char>(house >> 16));
            key.push_back(static_cast<char>(house >> 8));
            key.push_back(static_cast<char>(house));
        }
    }
    std::int32_t entry =
        cursor_.find({reinterpret_cast<const unsigned char*>(key.data()), key.size()});
    // A house number may lie inside the run of the entry before the one found,
    // or, past the last entry, inside the last one's run. Without a house
    // number no entry past the end begins with the key.
    if (keyHasHouse) {
        if (entry == -1) {
            entry = cursor_.count() - 1;
        } else if (entry > 0) {
            --entry;
        }
    }
    if (entry < 0 || !enterEntry(entry, false)) return -1;

    std::span<const unsigned char> bytes = cursor_.bytes();
    const std::size_t compared = std::min(bytes.size(), city_.size());
    const int order = std::memcmp(city_.data(), bytes.data(), compared);
    if (order < 0) return -1;

    const std::int32_t wanted = query.recordNumber();
    if (wanted != -1) {
        for (int moves = 0; posting_ != wanted; ++moves) {
            if (moves == kMaxPositioningMoves || next() == -1) return -1;
        }
    }
    return posting_;
}

std::int32_t AddressIndex::next() {
    if (!positioned_) return -1;
    if (cursor_.hasBits(postings::kPostingBits)) {
        posting_ = static_cast<std::int32_t>(cursor_.takeBits(postings::kPostingBits));
        return posting_;
    }
    const std::int32_t following = cursor_.entryNumber() + 1;
    if (following >= cursor_.count() || !beginsWithCity(cursor_.peek(following))) return -1;
    return enterEntry(following, false) ? posting_ : -1;
}

std::int32_t AddressIndex::previous() {
    if (!positioned_) return -1;
    // The bit position stands after the current posting.
    const std::uint32_t currentStart = cursor_.bitPosition() - postings::kPostingBits;
    if (currentStart > firstBit_) {
        cursor_.setBitPosition(currentStart - postings::kPostingBits);
        posting_ = static_cast<std::int32_t>(cursor_.takeBits(postings::kPostingBits));
        return posting_;
    }
    const std::int32_t preceding = cursor_.entryNumber() - 1;
    if (preceding < 0 || !beginsWithCity(cursor_.peek(preceding))) return -1;
    return enterEntry(preceding, true) ? posting_ : -1;
}

}  // namespace vx
