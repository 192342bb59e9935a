// What a pick list needs of the table it offers: a filter that narrows the
// entries to those matching a text, and the code and description of each
// entry that passed it. The shell's look-up tables provide it.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx {

class PickEntries {
public:
    virtual ~PickEntries() = default;

    // Keeps the entries that match the pattern (letters compared without
    // case; every entry for an empty pattern) and returns how many there
    // are: first those whose code begins with it, then those whose code or
    // description holds it elsewhere, each group in table order.
    virtual std::uint32_t filter(std::string_view pattern) = 0;
    // All the entries, filtered or not.
    virtual std::uint32_t entryCount() const = 0;
    // Of the i-th entry that passed the last filter; empty when there is
    // no such entry.
    virtual std::string_view codeAt(std::uint32_t i) const = 0;
    virtual std::string_view textAt(std::uint32_t i) const = 0;
};

}  // namespace vx
