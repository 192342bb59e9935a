// Writing delivered listings in the layout the command line asked for.
#pragma once

#include <cstdio>

#include "search/listing_record.h"
#include "tools/find/find_options.h"

namespace vx::find {

// Writes the header a format needs before its first listing (CSV only).
void writeHeader(OutputFormat format, std::FILE* out);

// Writes one listing exactly as the layout makes it, with nothing added.
void writeListing(OutputFormat format, const ListingRecord& listing, std::FILE* out);

}  // namespace vx::find
