// Writes listings to an output file in one layout, each followed by the
// chosen number of empty lines, and knows how many of them reached the file
// whole. The text is gathered in a buffer and written in large pieces, so a
// run of millions of listings costs few system calls.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/memory.h"
#include "base/platform/output_file.h"
#include "output/print/output_choices.h"
#include "search/listing_record.h"

namespace vx {

// The text of a listing in the layout, spacing line feeds included (none
// after Fixed Length, whose records follow each other directly).
void appendListingText(OutputLayout layout, std::uint32_t spacing, const ListingRecord& listing, BudgetString& out);

class ListingWriter {
public:
    ListingWriter(platform::OutputFile& file, OutputLayout layout, std::uint32_t spacing);

    // False once the file has failed; nothing more is written then.
    bool write(const ListingRecord& listing);
    // Writes the text of several listings made elsewhere in the layout,
    // after what is gathered: listing i ends at ends[i] in text. False once
    // the file has failed.
    bool writeMade(std::string_view text, std::span<const std::uint32_t> ends);
    // Writes out what is gathered; false when the file failed.
    bool flush();
    // Listings whose every byte the file took.
    std::uint32_t listingsWritten() const { return written_; }
    OutputLayout layout() const { return layout_; }
    std::uint32_t spacing() const { return spacing_; }

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;

    platform::OutputFile& file_;
    OutputLayout layout_;
    std::uint32_t spacing_;
    BudgetString buffer_;
    BudgetVector<std::uint32_t> listingEnds_;  // where each gathered listing ends in buffer_
    std::uint32_t written_ = 0;
};

}  // namespace vx
