// Creating the database object for a catalog entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search/record_source.h"

namespace vx {

// Format 1, 2 or 3 of the catalog gives the matching database over the files
// at basePath (a DOS path without extension). Null, with the reason in
// *problem when problem is not null, for any other format number and for a
// database that cannot be read whole: a file of its format that is missing,
// empty, truncated or does not fit the numbers of the information file
// ("NY.STR is missing"). Such a database would otherwise answer every
// search as if it were whole, finding less or nothing.
class ListingDatabase;

// The database object of a format (1, 2 or 3) over the files at basePath,
// unchecked; null for another format number.
std::unique_ptr<ListingDatabase> makeListingDatabase(std::uint8_t format, std::string basePath);

// What the open reads before it answers. NeededFiles: the information and
// main files, which every search reads; a search opens the others when it
// first needs them, so a look-up reads only its own files. EveryFile: every
// file of the format, so that a damaged one is refused at the open, naming
// the file, and not at whichever later search first reads it (a database
// that will serve many searches).
enum class OpenCheck : std::uint8_t { NeededFiles, EveryFile };

std::unique_ptr<RecordSource> openDatabase(std::uint8_t format, std::string basePath, std::string* problem = nullptr,
                                           OpenCheck check = OpenCheck::NeededFiles);

}  // namespace vx
