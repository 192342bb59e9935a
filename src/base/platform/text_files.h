// Buffered text files opened by DOS name, as the catalog reads its files and
// the output writes listings: device names open their device (or pipe into
// its command), other names are resolved like every DOS path.
#pragma once

#include <cstdio>
#include <string_view>

namespace vx::platform {

// mode as for fopen ("r", "rt", "w", "wt", "a"...; a 't' is dropped). Gives
// null when the file or device cannot be opened.
std::FILE* openTextFile(std::string_view dosName, const char* mode);
// Closes a file from openTextFile; for a pipe, waits for its command.
// Gives 0 on success.
int closeTextFile(std::FILE* file);

}  // namespace vx::platform
