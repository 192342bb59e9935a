// One catalog file: the small text file (NAME.zkt) that announces a database
// lying beside it. Line 1 is the title, line 2 the format number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct CatalogFile {
    std::string title;     // trailing blanks and control characters removed
    std::uint8_t format;   // leading decimal digits of line 2 (0 when none)
    std::string basePath;  // the catalog file's path without ".zkt"
};

// Reads the catalog file at a DOS path ("E:X.zkt", "C:\dirs\ny.zkt").
// Gives nullopt when the file cannot be opened.
std::optional<CatalogFile> readCatalogFile(std::string_view dosPath);

}  // namespace vx
