// The program's own data files beside it (look-up tables, help). A file
// that is not there reads as empty, so the program still runs; but an
// incomplete install should not go unnoticed, so each missing file is
// remembered and named on standard error on the way out, once the terminal
// has been given back.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"

namespace vx {

// A read-only stream on the file at the DOS path. A file that cannot be
// read gives an empty stream and goes on the list of missing files.
std::unique_ptr<ByteStream> openDataFile(std::string_view dosPath, std::uint32_t bufferSize);

// The missing files so far, each once, as host paths where the drive layer
// can tell them, in the order they were first missed.
const std::vector<std::string>& missingDataFiles();
void forgetMissingDataFiles();

// One line on standard error naming every missing file; nothing when none
// is missing. The list is emptied, so the line is written once.
void reportMissingDataFiles();

}  // namespace vx
