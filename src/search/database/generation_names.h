// How a rebuilt database lies beside its files, so that a reader never sees
// part of one build and part of another. The builder writes each build
// into a directory of its own beside the database, its generation
// ".NAME.gen-N", with the files that the formats define (NAME.BIF, NAME.MF,
// ..., NAME.zkt) under their plain names. One symbolic link,
// ".NAME.current", names the generation in use, and the plain names beside
// it are links through that one: "NAME.MF" -> ".NAME.current/NAME.MF".
// Making a new generation current is then a single rename of a new
// ".NAME.current" over the old, which every reader sees at once for every
// file, whether it reads through the generation link (as ours do) or
// knows only the plain names. A database of plain files, as older builds
// and copies of it are, has no ".NAME.current" and is read as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::generations {

// ".NAME.current": the link whose target is the generation in use.
std::string currentLink(std::string_view baseName);

// ".NAME.gen-N": the directory of generation N.
std::string directory(std::string_view baseName, std::uint64_t number);

// N when the name is ".NAME.gen-N" of this base name, else nothing.
std::optional<std::uint64_t> numberOf(std::string_view baseName, std::string_view name);

// What the plain name NAME.EXT links to: ".NAME.current/NAME.EXT".
std::string plainLinkTarget(std::string_view baseName, std::string_view extension);

// The builder's own names beside the database: the lock that one build at
// a time holds, the prefix of its work directories, and the name under
// which it makes a link before renaming it into place.
std::string lockFile(std::string_view baseName);
std::string workDirectoryPrefix(std::string_view baseName);
std::string newLink(std::string_view baseName);

}  // namespace vx::generations
