// The fixed 175-byte record in which a listing travels through the system:
// result, query, position token and collection element alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vx {

struct ListingRecord {
    char name[32];
    char city[16];
    char state[3];
    char zip[10];
    char phone[11];  // area code (3) + 7-digit number
    char street[32];
    char suffix[8];
    char pubYearCode[2];
    char listingCode[2];
    char employeeCode[2];
    char sicCodes[24];
    unsigned char houseNumberBytes[4];       // 32-bit unsigned, machine order
    unsigned char recordNumberBytes[4];      // 32-bit signed
    unsigned char sourceIndexBytes[4];       // 32-bit signed
    unsigned char sourcePositionsBytes[20];  // five 32-bit signed
    unsigned char valid;

    static constexpr int kMaxSources = 5;

    void clear() { std::memset(this, 0, sizeof *this); }

    std::uint32_t houseNumber() const { return load<std::uint32_t>(houseNumberBytes); }
    void setHouseNumber(std::uint32_t v) { store(houseNumberBytes, v); }
    std::int32_t recordNumber() const { return load<std::int32_t>(recordNumberBytes); }
    void setRecordNumber(std::int32_t v) { store(recordNumberBytes, v); }
    std::int32_t sourceIndex() const { return load<std::int32_t>(sourceIndexBytes); }
    void setSourceIndex(std::int32_t v) { store(sourceIndexBytes, v); }
    std::int32_t sourcePosition(int i) const { return load<std::int32_t>(sourcePositionsBytes + 4 * i); }
    void setSourcePosition(int i, std::int32_t v) { store(sourcePositionsBytes + 4 * i, v); }

private:
    template <class T>
    static T load(const unsigned char* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    template <class T>
    static void store(unsigned char* p, T v) {
        std::memcpy(p, &v, sizeof v);
    }
};

static_assert(sizeof(ListingRecord) == 175, "the listing record is 175 bytes without gaps");
static_assert(offsetof(ListingRecord, houseNumberBytes) == 142);
static_assert(offsetof(ListingRecord, valid) == 174);

// Copies text into a fixed field, cut to fit, NUL-terminated. The whole
// field is cleared first: a clear of fixed size is a few stores, cheaper
// than clearing just the part after the text.
template <std::size_t N>
void setField(char (&field)[N], std::string_view text) {
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memset(field, 0, N);
    if (n > 0) std::memcpy(field, text.data(), n);  // an empty view may have no data
}

// The listing sort order: name, area code, city, street, house number,
// suffix, phone. Position and source fields take no part.
int compareListings(const ListingRecord& a, const ListingRecord& b);

// A 64-bit digest of the fields compareListings compares: listings it
// finds equal have equal keys (unequal ones almost always differ).
std::uint64_t listingKey(const ListingRecord& listing);

// What a count may gather of the listings it counted, to tell whether two
// databases' matches can hold equal listings: one key per match, all of
// one kind. Equal listings give equal keys within a kind (Phone: the whole
// telephone number; Address: a digest of the town's first 15 characters,
// street and house number; Listing: listingKey).
struct MatchKeys {
    enum class Kind : std::uint8_t { None, Phone, Address, Listing };
    // Gathering stops (kind None) beyond this many keys.
    static constexpr std::size_t kMostKeys = 4000000;
    Kind kind = Kind::None;
    bool gathering = false;
    std::vector<std::uint64_t> keys;
    // For Address keys, which listings that are not equal share often: the
    // record number of each key's listing, to compare those listings whole.
    std::vector<std::int32_t> records;

    void add(Kind k, std::uint64_t key, std::int32_t record) {
        add(k, key);
        if (gathering) records.push_back(record);
    }
    void add(Kind k, std::uint64_t key) {
        if (!gathering) return;
        if (keys.empty() && kind == Kind::None) kind = k;
        if (k == Kind::None || kind != k || keys.size() >= kMostKeys) {
            kind = Kind::None;
            gathering = false;
            keys.clear();
            records.clear();
            return;
        }
        keys.push_back(key);
    }
};

// FNV-1a over bytes, continuing from hash.
std::uint64_t digestBytes(std::uint64_t hash, const void* bytes, std::size_t size);
inline constexpr std::uint64_t kDigestStart = 14695981039346656037ull;

}  // namespace vx
