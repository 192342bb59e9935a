#include "search/tables/address_index.h"

#include <algorithm>
#include <cstring>

#include "base/byte_writer.h"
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

std::string_view asText(std::span<const unsigned char> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The town of an entry: the bytes before its first NUL.
std::string_view townOf(std::span<const unsigned char> entry) {
    std::string_view text = asText(entry);
    return text.substr(0, text.find('\0'));
}

// The street of an entry: the bytes between its first and second NUL.
std::string_view streetOf(std::span<const unsigned char> entry) {
    std::string_view text = asText(entry);
    std::size_t townEnd = text.find('\0');
    if (townEnd == std::string_view::npos) return {};
    text.remove_prefix(townEnd + 1);
    return text.substr(0, text.find('\0'));
}

}  // namespace

AddressIndex::AddressIndex(std::unique_ptr<KeyedRecordFile> file) : cursor_(std::move(file)) {}

AddressIndex::~AddressIndex() = default;

bool AddressIndex::withinWalk(std::span<const unsigned char> entry) const {
    if (oneTown_) {
        std::string_view street = streetOf(entry);
        return townOf(entry) == std::string_view(city_) &&
               street.substr(0, street_.size()) == std::string_view(street_);
    }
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

std::int32_t AddressIndex::stepBackWithinStreet(std::int32_t found, const AddressKey& key) {
    // Past the last entry, the house number may still lie in the last run.
    const std::int32_t before = found == -1 ? cursor_.count() - 1 : found - 1;
    if (before < 0) return found;
    // Only a run of the same street can hold the house number: stepping
    // back into the town's previous street would make the result depend on
    // where the index's entries happen to be split.
    std::span<const unsigned char> entry = cursor_.peek(before);
    return townOf(entry) == key.town && streetOf(entry) == key.street ? before : found;
}

std::int32_t AddressIndex::position(const AddressKey& key) {
    positioned_ = false;
    // Key: town [NUL street [NUL house number as 3 bytes]].
    BudgetString bytes(key.town.data(), key.town.size());
    const bool keyHasHouse = !key.street.empty() && key.houseNumber != 0;
    if (!key.street.empty()) {
        bytes.push_back('\0');
        bytes.append(key.street.data(), key.street.size());
        if (keyHasHouse) {
            bytes.push_back('\0');
            appendingTo(bytes).u24(key.houseNumber);
        }
    }
    std::int32_t entry = cursor_.find({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    if (keyHasHouse) entry = stepBackWithinStreet(entry, key);
    if (entry < 0 || !enterEntry(entry, false)) return -1;

    std::span<const unsigned char> found = cursor_.bytes();
    const std::size_t compared = std::min(found.size(), key.town.size());
    if (std::memcmp(key.town.data(), found.data(), compared) < 0) {
        positioned_ = false;
        return -1;
    }
    return posting_;
}

std::int32_t AddressIndex::start(const ListingRecord& query) {
    oneTown_ = false;
    city_.assign(query.city, strnlen(query.city, sizeof query.city));
    street_.clear();
    AddressKey key{
        city_, {query.street, strnlen(query.street, sizeof query.street)}, query.houseNumber(), query.recordNumber()};
    if (position(key) < 0) return -1;
    return moveTo(key.recordNumber);
}

std::int32_t AddressIndex::startInTown(const AddressKey& key, std::string_view streetPrefix) {
    oneTown_ = true;
    city_.assign(key.town.data(), key.town.size());
    street_.assign(streetPrefix.data(), streetPrefix.size());
    if (position(key) < 0) return -1;
    if (!withinWalk(cursor_.bytes())) {
        positioned_ = false;
        return -1;
    }
    return moveTo(key.recordNumber);
}

std::int32_t AddressIndex::moveTo(std::int32_t wanted) {
    if (wanted != -1) {
        for (int moves = 0; posting_ != wanted; ++moves) {
            if (moves == kMaxPositioningMoves || next() == -1) return -1;
        }
    }
    return posting_;
}

void AddressIndex::widenToCity(std::string_view city) {
    oneTown_ = false;
    city_.assign(city.data(), city.size());
    street_.clear();
}

std::int32_t AddressIndex::next() {
    if (!positioned_) return -1;
    if (cursor_.hasBits(postings::kPostingBits)) {
        posting_ = static_cast<std::int32_t>(cursor_.takeBits(postings::kPostingBits));
        return posting_;
    }
    const std::int32_t following = cursor_.entryNumber() + 1;
    if (following >= cursor_.count() || !withinWalk(cursor_.peek(following))) return -1;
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
    if (preceding < 0 || !withinWalk(cursor_.peek(preceding))) return -1;
    return enterEntry(preceding, true) ? posting_ : -1;
}

}  // namespace vx
