// A look-up table: code/description pairs (states, provinces, area codes,
// SIC codes) read from a text file beside the program, in file order, with
// the filtered view a pick list narrows as the user types.
//
// The file holds one entry per line: the code between the line's first and
// second double quote, the description between its third and fourth, so
//     "NY","NEW YORK"
// is a typical line. Everything outside the quotes is ignored; a line
// without any quote is skipped; CR bytes are dropped. A line is read up to
// 255 bytes, the rest of a longer one counts as a further line, and each
// field keeps at most 127 characters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/byte_stream.h"
#include "base/memory.h"
#include "ui/pick_entries.h"

namespace vx {

struct LookupEntry {
    BudgetString code;
    BudgetString text;
};

// How a line of a table file reads: nothing for a line without a quote. A
// line whose code has no description after it gives an empty description.
std::optional<LookupEntry> parseLookupLine(std::string_view line);

class LookupTable : public Budgeted, public PickEntries {
public:
    static constexpr std::uint32_t kLineCapacity = 256;  // 255 bytes and the NUL
    static constexpr std::size_t kFieldLength = 127;

    // The table of the file at the DOS path; a file that cannot be read
    // gives an empty table (and is named as missing at exit).
    static std::unique_ptr<LookupTable> load(std::string_view dosPath);
    // The table of every line the stream holds from its position on.
    static std::unique_ptr<LookupTable> read(ByteStream& stream);

    std::uint32_t filter(std::string_view pattern) override;
    std::string_view codeAt(std::uint32_t i) const override;
    std::string_view textAt(std::uint32_t i) const override;

    std::uint32_t entryCount() const override { return static_cast<std::uint32_t>(entries_.size()); }
    std::uint32_t filteredCount() const { return static_cast<std::uint32_t>(filtered_.size()); }

private:
    BudgetVector<LookupEntry> entries_;
    BudgetVector<std::uint32_t> filtered_;  // indices into entries_, in file order
};

}  // namespace vx
