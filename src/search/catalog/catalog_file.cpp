#include "search/catalog/catalog_file.h"

#include <cstdio>

#include "base/platform/text_files.h"

namespace vx {

namespace {

constexpr std::uint32_t kLineCapacity = 256;
constexpr std::size_t kExtensionLength = 4;  // ".zkt"

// Removes trailing blanks and control characters (every byte up to 32).
std::string trimmedTitle(const char* line) {
    std::string title(line);
    while (!title.empty() && static_cast<unsigned char>(title.back()) <= 32) title.pop_back();
    return title;
}

// The line's leading decimal digits as a number; none, or a number too large
// for a format, gives 0, which no database format has.
std::uint8_t formatNumber(const char* line) {
    unsigned value = 0;
    for (const char* p = line; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > 255) return 0;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<CatalogFile> readCatalogFile(std::string_view dosPath) {
    std::FILE* file = platform::openTextFile(dosPath, "rt");
    if (file == nullptr) return std::nullopt;
    char line[kLineCapacity];
    CatalogFile catalog;
    catalog.title = std::fgets(line, kLineCapacity, file) != nullptr ? trimmedTitle(line) : std::string();
    catalog.format = std::fgets(line, kLineCapacity, file) != nullptr ? formatNumber(line) : 0;
    platform::closeTextFile(file);
    std::size_t baseLength = dosPath.size() > kExtensionLength ? dosPath.size() - kExtensionLength : 0;
    catalog.basePath = std::string(dosPath.substr(0, baseLength));
    return catalog;
}

}  // namespace vx
