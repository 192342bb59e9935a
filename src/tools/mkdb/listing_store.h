// All accepted listings of one build: every text but the name is kept once
// in a pool and a listing carries the pool numbers. The pools stay in
// memory (millions of listings share some ten thousand towns and
// streets); the listings themselves go to a scratch file, to be read back
// once the tables are known.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "search/database/file_format.h"
#include "search/tables/posting_bits.h"
#include "tools/mkdb/input_listing.h"
#include "tools/mkdb/listing_spool.h"
#include "tools/mkdb/text_pool.h"

namespace vx::mkdb {

// Listings are addressed by their record numbers in the indexes' bit strings.
inline constexpr std::uint32_t kMaxListings = (1u << postings::kPostingBits) - 1;

class ListingStore {
public:
    // spoolPath: the scratch file for the listings.
    ListingStore(DatabaseFormat format, std::string spoolPath) : format_(format), spool_(std::move(spoolPath)) {}

    // Puts the texts of some listings into the pools and gives each its
    // pool numbers. Threads parsing the input call it for their batches at
    // once; each pool is locked once per call. The numbers depend on which
    // thread came first, but nothing written depends on them.
    void poolTexts(const std::vector<const InputListing*>& listings, std::vector<PooledListing>& pooled);

    // Adds a listing whose texts are pooled; false when the store is full
    // (kMaxListings). Listings are added in input order, on one thread.
    bool add(const PooledListing& pooled, const InputListing& listing);
    // Called once every listing has been added.
    void finishAdding() { spool_.finishWriting(); }

    // Every listing with its name, in the order added.
    template <class Visit>  // void(const PooledListing&, std::string_view name)
    void forEach(Visit visit) {
        spool_.forEach(visit);
    }
    // Once the main file is written the listings are no longer needed.
    void releaseListings() { spool_.remove(); }

    DatabaseFormat format() const { return format_; }
    std::uint32_t count() const { return count_; }
    // The bytes of every name, house number, suffix and SIC text: what a
    // listing's record holds besides its fixed fields and inline streets.
    std::uint64_t textBytes() const { return textBytes_; }
    // About what the pools take in memory.
    std::uint64_t poolBytes() const;

    // A town's name: its pool text without the zip, area and state behind it.
    std::string_view cityOf(std::uint32_t town) const;
    static bool isBusiness(const PooledListing& l) { return l.employee != kResidentialEmployeeCode; }

    TextPool towns;  // formats 2 and 3: the town table's texts; format 1: address texts
    TextPool streets;
    TextPool types;
    TextPool fullStreets;
    TextPool suffixes;
    TextPool sics;
    TextPool postals;
    TextPool areas;  // area code, state and the first two characters of a zip
    // The publication-year and employee-size codes that occur.
    std::array<bool, 256> pubCodes{};
    std::array<bool, 256> employeeCodes{};

private:
    DatabaseFormat format_;
    ListingSpool spool_;
    std::uint32_t count_ = 0;
    std::uint64_t textBytes_ = 0;
};

}  // namespace vx::mkdb
