// Zip and postal codes as people write them, brought to the form a
// database of each format stores.
#pragma once

#include <string>
#include <string_view>

#include "search/database/file_format.h"

namespace vx::mkdb {

// Format 3 stores a Canadian postal code as its six letters and digits
// (H2X 1Y4, H2X-1Y4 -> H2X1Y4); formats 1 and 2 a five-digit zip, so a
// ZIP+4 (02139-4307, 021394307) keeps its first five. The text is in stored
// letters; one that is none of these forms is returned as it was, for the
// listing check to judge.
std::string normalisedPostalCode(std::string_view text, DatabaseFormat format);

}  // namespace vx::mkdb
