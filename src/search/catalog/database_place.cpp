#include "search/catalog/database_place.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/platform/drives.h"
#include "base/strings.h"
#include "search/database/file_format.h"

namespace vx {

namespace {

constexpr std::string_view kExtension = kCatalogExtension;

bool hasCatalogExtension(std::string_view name) {
    return name.size() > kExtension.size() &&
           compareNoCase(name.data() + name.size() - kExtension.size(), kExtension.data(), kExtension.size()) == 0;
}

bool isFolder(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

bool isFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// The catalog file a path names that is not a folder: itself, or the path
// with ".zkt" added; empty when neither is a file.
std::string catalogFileNamed(std::string_view hostPath) {
    std::string path(hostPath);
    if (hasCatalogExtension(path) && isFile(path)) return path;
    path += kExtension;
    return isFile(path) ? path : std::string();
}

}  // namespace

bool namesDatabasePlace(std::string_view hostPath) {
    if (hostPath.empty()) return false;
    return isFolder(std::string(hostPath)) || !catalogFileNamed(hostPath).empty();
}

std::vector<std::string> catalogFilesAt(std::string_view hostPath) {
    std::vector<std::string> found;
    const std::string place(hostPath);
    if (isFolder(place)) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(place, error)) {
            const std::string name = entry.path().filename().string();
            if (hasCatalogExtension(name) && isFile(entry.path().string())) found.push_back(entry.path().string());
        }
        std::sort(found.begin(), found.end());
    } else if (std::string file = catalogFileNamed(hostPath); !file.empty()) {
        found.push_back(std::move(file));
    }
    for (std::string& path : found) path = platform::dosPathOfHost(std::filesystem::absolute(path).string());
    return found;
}

}  // namespace vx
