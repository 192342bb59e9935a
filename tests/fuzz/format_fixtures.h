// The fixture database of each format that the fuzz targets start from.
// The seeds pick one by its place in this list, so the seed writer and the
// targets take it from here.
#pragma once

#include "search/database/file_format.h"

namespace vx::fuzz {

struct FormatFixture {
    const char* folder;  // under the fixtures folder
    const char* base;    // the files' name without an extension
    DatabaseFormat format;
};

inline constexpr FormatFixture kFormatFixtures[] = {
    {"fmt1", "FMT1", DatabaseFormat::Residential},
    {"fmt2", "FMT2", DatabaseFormat::ZipCoded},
    {"fmt3", "FMT3", DatabaseFormat::PostalCoded},
};

}  // namespace vx::fuzz
