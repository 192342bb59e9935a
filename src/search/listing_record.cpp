#include "search/listing_record.h"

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

}  // namespace vx
