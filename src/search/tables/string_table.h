// Tables of a database: keyed record files used as arrays of strings, where
// entry i is record i. Entries are sorted, so all entries that begin with a
// given text form one run of entry numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/memory.h"

namespace vx {

class StringTable : public Budgeted {
public:
    virtual ~StringTable() = default;

    // Sets first and last to the run of entry numbers whose entries begin
    // with key (compared over the key's length), or both to -1 when no entry
    // does. Returns last.
    virtual std::int32_t find(std::string_view key, std::int32_t& first, std::int32_t& last) = 0;

    // The entry's bytes, always followed by a NUL byte even where the stored
    // entry has none, so the result can be read as a text. Null for a number
    // outside 0..lastIndex() (a damaged listing can name such an entry).
    virtual const char* get(std::int32_t index) = 0;

    // The entry's bytes without the added NUL; an empty span with a null
    // data pointer for a number outside 0..lastIndex().
    virtual std::span<const unsigned char> entry(std::int32_t index) = 0;

    // The number of entries minus one (-1 for an empty table). The bit width
    // of a listing's index into the table follows from it.
    virtual std::int32_t lastIndex() const = 0;

    // The table as several threads may read it at once: this one, or the
    // whole table it stands for, loaded now if it was still to be. Null
    // when its entries come from a file (the file table serves one thread)
    // or it is loaded as it is read.
    virtual StringTable* sharedForReading() { return nullptr; }
};

}  // namespace vx
