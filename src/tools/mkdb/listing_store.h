// All accepted listings of one build, held compactly: every text but the
// name is kept once in a pool and a listing carries the pool numbers. The tables and
// indexes are computed from here once the whole input has been read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/records/file_format.h"
#include "search/tables/posting_bits.h"
#include "tools/mkdb/input_listing.h"
#include "tools/mkdb/text_pool.h"

namespace vx::mkdb {

// Listings are addressed by their record numbers in the indexes' bit strings.
inline constexpr std::uint32_t kMaxListings = (1u << postings::kPostingBits) - 1;

// One accepted listing as the store holds it: its texts as numbers into
// the store's pools.
struct PooledListing {
    std::uint32_t name;        // where the name starts in the store's name bytes
    std::uint32_t town;        // format 1: the address (state, area, city, zip, street)
    std::uint32_t street;      // street name (formats 2 and 3)
    std::uint32_t type;        // street-type word (formats 2 and 3)
    std::uint32_t fullStreet;  // street name and type as one text
    std::uint32_t suffix;
    std::uint32_t sic;
    std::uint32_t postal;      // format 3: the 6-character postal code
    std::uint32_t houseNumber;
    std::uint32_t phone;       // the 7-digit number
    std::uint16_t area;        // the area code as a number
    char employee;
    char pub;
    std::uint8_t nameLength;
};

class ListingStore {
public:
    explicit ListingStore(int format) : format_(format) {}

    // Makes room for the listings of an input file of this size, so that
    // millions of listings do not grow the arrays by doubling (which can
    // leave them almost twice as large as needed).
    void reserveFor(std::uint64_t inputBytes);

    // False when the store is full (kMaxListings).
    bool add(const InputListing& listing);

    int format() const { return format_; }
    const std::vector<PooledListing>& listings() const { return listings_; }
    std::uint32_t count() const { return static_cast<std::uint32_t>(listings_.size()); }

    // Names are needed only to encode the main file; releasing them then
    // lowers the peak memory of a large build.
    void releaseNames() { std::string().swap(nameBytes_); }
    std::string_view nameOf(const PooledListing& l) const { return std::string_view(nameBytes_).substr(l.name, l.nameLength); }

    // A town's name: its pool text without the zip, area and state behind it.
    std::string_view cityOf(std::uint32_t town) const;
    static bool isBusiness(const PooledListing& l) { return l.employee != kResidentialEmployeeCode; }

    TextPool towns;    // formats 2 and 3: the town table's texts; format 1: address texts
    TextPool streets;
    TextPool types;
    TextPool fullStreets;
    TextPool suffixes;
    TextPool sics;
    TextPool postals;
    TextPool areas;    // area code, state and the first two characters of a zip

private:
    int format_;
    std::vector<PooledListing> listings_;
    // Names are mostly distinct, so they are kept back to back rather than
    // pooled.
    std::string nameBytes_;
};

}  // namespace vx::mkdb
