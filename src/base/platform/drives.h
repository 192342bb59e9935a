// Drive letters on the host. Drive C is the host's root directory, and its
// current directory is the process's working directory. Further drives come
// from VORLAXEN_DRIVES ("D=/media/cdrom;E=/srv/listings|WESTDISC2"); the
// current directory of such a drive is its root. DOS paths ("E:\DATA\X.BIF",
// "E:X.zkt", "\tmp\a", "/tmp/a") are resolved to host paths ignoring the case
// of ASCII letters, and never cut to any length.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform {

// Reads VORLAXEN_DRIVES afresh (initFiles calls it).
void loadDriveMap();

// 0 for drive A (or a) to 25 for Z; -1 for a byte that is no drive letter.
int driveIndex(char letter);

// The host directory that is the root of the drive, or nullopt when the
// letter is not a drive.
std::optional<std::string> driveRoot(char letter);

enum class LabelStatus { Found, NoLabel, NotReady };
struct VolumeLabel {
    LabelStatus status;
    std::string label;  // when Found
};
// The label of the drive's volume: the one given in VORLAXEN_DRIVES, else the
// filesystem label of the mount at the drive's root. A drive that does not
// exist, or whose directory is missing, is not ready.
VolumeLabel readVolumeLabel(char letter);

// The absolute DOS form of a path: drive letter, colon, backslash and the
// components, with "." and ".." worked out. A path without a drive is on
// drive C. Gives nullopt for an empty path or a drive that is not a letter.
std::optional<std::string> fullDosPath(std::string_view path);

// The host path of a DOS path. Each component that does not exist with the
// exact spelling takes the first directory entry (in byte order) that
// matches ignoring case; a component with no match keeps its spelling, so a
// file to be created gets the name it was given. Gives nullopt when the drive
// does not exist.
std::optional<std::string> hostPath(std::string_view dosPath);

// The DOS path (on drive C) of a host path; relative host paths are taken
// from the working directory.
std::string dosPathOfHost(std::string_view host);

// Names of the regular files in a directory of a drive whose names match the
// pattern (wildcards '*' and '?', case ignored), in byte order. The pattern
// may carry a directory: "*.zkt" looks in the drive's current directory,
// "\DIRS\*.zkt" in that directory. A drive that does not exist or is not
// ready gives no names.
std::vector<std::string> listFiles(char drive, std::string_view pattern);

// True when the name matches the pattern, ignoring the case of ASCII letters.
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace vx::platform
