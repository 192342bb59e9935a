// The string tables of a database: the texts that listings refer to by
// number, in ascending byte order, and for every pooled text the number of
// its entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdb/listing_store.h"

namespace vx::mkdb {

struct Table {
    std::vector<std::string> entries;    // in the order they are stored
    std::vector<std::uint32_t> indexOf;  // pool number (or code character) -> entry number

    // Bits of a listing's index into the table: enough for entries - 1.
    int width() const;
};

// Format 1: the address table; formats 2 and 3: the town table.
Table buildTownTable(const ListingStore& store);

// Street names or street-type words. Entry 0 is a placeholder: index 0 in a
// listing means that its text is stored inline. A text that only one
// listing uses is stored inline, where it costs no table entry; the empty
// text cannot be inline and always has an entry.
Table buildStreetTable(const TextPool& pool);

// The publication-year or employee-size codes that occur, one entry each;
// indexOf is by code character.
Table buildCodeTable(const std::array<bool, 256>& present);

// The area-code table: area code, state, first two zip characters.
std::vector<std::string> buildAreaTable(const ListingStore& store);

}  // namespace vx::mkdb
