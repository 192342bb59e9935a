// A database named on the command line (--db) rather than found on the
// drives: one catalog file, or a folder whose catalog files are offered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Whether the host path names a catalog file (NAME.zkt, or NAME without the
// extension beside it) or a folder.
bool namesDatabasePlace(std::string_view hostPath);

// The catalog files the place holds, as DOS paths: the one file, or every
// *.zkt of the folder (any case) in name order. None for a place that
// names neither.
std::vector<std::string> catalogFilesAt(std::string_view hostPath);

}  // namespace vx
