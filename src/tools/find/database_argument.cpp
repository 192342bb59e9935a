#include "tools/find/database_argument.h"

#include <algorithm>
#include <filesystem>

#include "base/strings.h"

namespace vx::find {

namespace {

bool endsWithCatalogExtension(std::string_view path) {
    constexpr std::string_view kExtension = ".zkt";
    return path.size() >= kExtension.size() &&
           compareNoCase(path.data() + path.size() - kExtension.size(), kExtension.data(), kExtension.size()) == 0;
}

}  // namespace

std::string dosPathOfHostPath(std::string_view hostPath) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(hostPath), error);
    std::string path = error ? std::string(hostPath) : absolute.lexically_normal().string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return "C:" + path;
}

std::optional<CatalogFile> findDatabase(std::string_view hostPath) {
    std::string catalogPath(hostPath);
    if (!endsWithCatalogExtension(catalogPath)) catalogPath += ".zkt";
    return readCatalogFile(dosPathOfHostPath(catalogPath));
}

}  // namespace vx::find
