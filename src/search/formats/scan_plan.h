// What a database derives from a query when a search starts: which criteria
// are given, their lengths, and the ranges looked up in its tables. The
// candidates of the scan are then tested against this plan.
#pragma once

#include <cstdint>
#include <cstring>

#include "search/listing_record.h"
#include "search/record_source.h"

namespace vx {

enum class Outcome : std::uint8_t {
    Match,    // deliver the candidate
    NoMatch,  // go on with the next candidate in the same direction
    Stop,     // no later candidate in this direction can match
    Aborted,  // the user pressed Escape before the candidate was tested
};

enum class ActiveIndex : std::uint8_t { None, Phone, Address, Sic };

struct ScanPlan {
    bool nameGiven = false;
    bool cityGiven = false;
    bool stateGiven = false;
    bool zipGiven = false;
    bool areaGiven = false;
    bool numberGiven = false;
    bool streetGiven = false;
    bool suffixGiven = false;
    bool houseNumberGiven = false;
    bool publicationGiven = false;
    bool listingKindGiven = false;
    bool sicGiven = false;
    bool onlyName = false;
    bool impossible = false;
    // The Name row asked for names that sound like or are spelt near the
    // typed one; the listings then come in name order whatever else is given.
    bool soundsLikeGiven = false;

    std::uint32_t nameLength = 0;
    std::uint32_t stateLength = 0;
    std::uint32_t zipLength = 0;
    std::uint32_t streetLength = 0;
    std::uint32_t suffixLength = 0;
    std::uint32_t areaLength = 0;

    char substring[sizeof(ListingRecord::name)] = {};

    std::uint32_t numberLow = 0;
    std::uint32_t numberHigh = 0;

    // Entry-number ranges: of the state in the address table (format 1), of
    // the towns that begin with the city (formats 2 and 3).
    std::int32_t rangeFirst = -1;
    std::int32_t rangeLast = -1;

    ActiveIndex activeIndex = ActiveIndex::None;
    // The address index walked town by town: a City text with a street.
    bool townByTown = false;

    bool hasSubstring() const { return substring[0] != 0; }
    // Whether a row other than the Name row filters the listings.
    bool otherRowGiven() const {
        return cityGiven || stateGiven || zipGiven || areaGiven || numberGiven || streetGiven || suffixGiven ||
               houseNumberGiven || publicationGiven || listingKindGiven || sicGiven;
    }
};

// Sets the flags and lengths that every format derives alike from the stored
// query; the name counts as given only for the kinds that search by name.
void deriveCriteria(const ListingRecord& query, SearchKind kind, ScanPlan& plan);

// A name that begins with a blank asks for the rest anywhere in the name:
// moves that rest into the plan's substring and empties the query's name.
void takeSubstring(ListingRecord& query, SearchKind kind, ScanPlan& plan);

// Stored zips have five characters: of a longer typed zip (a ZIP+4) only
// those five are compared, so it finds the listings of its zip.
void limitZipToStoredLength(ScanPlan& plan);

// The 7-digit number range the typed digits after the area code stand for:
// padded with '0' for the low end and with '9' for the high end.
void numberRange(const char* phone, std::uint32_t& low, std::uint32_t& high);

// Fills the key made of the name's characters with their top bit set, as the
// main record file spells names; returns its length.
std::uint32_t nameKey(const char* name, unsigned char (&key)[sizeof(ListingRecord::name)]);

// True when the first length bytes of a record field equal those of prefix;
// the field is at least length bytes long.
inline bool fieldBeginsWith(const char* text, const char* prefix, std::uint32_t length) {
    return std::memcmp(text, prefix, length) == 0;
}

// Length of a NUL-terminated text inside a fixed field.
template <std::size_t N>
std::uint32_t fieldLength(const char (&field)[N]) {
    return static_cast<std::uint32_t>(strnlen(field, N));
}

}  // namespace vx
