// Finding the database that the command line names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "search/catalog/catalog_file.h"

namespace vx::find {

// The catalog of a database named by a catalog file NAME.zkt or by the base
// path beside it (host paths); none when there is no such catalog file.
std::optional<CatalogFile> findDatabase(std::string_view hostPath);

}  // namespace vx::find
