// Creating the database object for a catalog entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search/record_source.h"

namespace vx {

// Format 1, 2 or 3 of the catalog gives the matching database over the files
// at basePath (a DOS path without extension); any other number gives null.
std::unique_ptr<RecordSource> openDatabase(std::uint8_t format, std::string basePath);

}  // namespace vx
