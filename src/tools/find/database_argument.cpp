#include "tools/find/database_argument.h"

#include "base/platform/drives.h"
#include "base/strings.h"
#include "search/database/file_format.h"

namespace vx::find {

namespace {

bool endsWithCatalogExtension(std::string_view path) {
    constexpr std::string_view kExtension = kCatalogExtension;
    return path.size() >= kExtension.size() &&
           compareNoCase(path.data() + path.size() - kExtension.size(), kExtension.data(), kExtension.size()) == 0;
}

}  // namespace

std::optional<CatalogFile> findDatabase(std::string_view hostPath) {
    std::string catalogPath(hostPath);
    if (!endsWithCatalogExtension(catalogPath)) catalogPath += kCatalogExtension;
    return readCatalogFile(platform::dosPathOfHost(catalogPath));
}

}  // namespace vx::find
