#include "search/listing_record.h"

#include <string.h>

namespace vx {

namespace {

// NUL-terminated text in a fixed field of n bytes, bytes taken as unsigned;
// a field without its NUL ends at the field's end.
int compareText(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

}  // namespace

int compareListings(const ListingRecord& a, const ListingRecord& b) {
    if (int order = compareText(a.name, b.name, sizeof a.name)) return order;
    if (int order = std::memcmp(a.phone, b.phone, 3)) return order;
    if (int order = compareText(a.city, b.city, sizeof a.city)) return order;
    if (int order = compareText(a.street, b.street, sizeof a.street)) return order;
    // The difference of the two numbers taken as a signed 32-bit value.
    auto houseOrder = static_cast<std::int32_t>(a.houseNumber() - b.houseNumber());
    if (houseOrder != 0) return houseOrder < 0 ? -1 : 1;
    if (int order = compareText(a.suffix, b.suffix, sizeof a.suffix)) return order;
    return compareText(a.phone, b.phone, sizeof a.phone);
}

std::uint64_t digestBytes(std::uint64_t hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

namespace {

template <std::size_t N>
std::uint64_t digestField(std::uint64_t hash, const char (&field)[N]) {
    // The text up to its NUL, then a separator no text holds.
    hash = digestBytes(hash, field, strnlen(field, N));
    const unsigned char end = 0;
    return digestBytes(hash, &end, 1);
}

}  // namespace

std::uint64_t listingKey(const ListingRecord& l) {
    std::uint64_t hash = kDigestStart;
    hash = digestField(hash, l.name);
    hash = digestField(hash, l.city);
    hash = digestField(hash, l.street);
    const std::uint32_t house = l.houseNumber();
    hash = digestBytes(hash, &house, sizeof house);
    hash = digestField(hash, l.suffix);
    return digestField(hash, l.phone);
}

}  // namespace vx
