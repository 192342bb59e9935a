#include "base/platform/drives.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/platform/environment.h"
#include "base/strings.h"

namespace vx::platform {
namespace {

struct DriveMapping {
    bool mapped = false;
    std::string root;  // host directory without a trailing slash; "" is "/"
    std::optional<std::string> label;
};

std::array<DriveMapping, 26> drives;
bool driveMapLoaded = false;

constexpr int kDriveC = 'C' - 'A';

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::string trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string workingDirectory() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

void ensureLoaded() {
    if (!driveMapLoaded) loadDriveMap();
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.empty() ? "/" : path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// The components of a path, split at either kind of separator.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Works out "." and ".."; ".." at the root stays at the root.
void appendNormalised(std::vector<std::string>& into, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            if (!into.empty()) into.pop_back();
            continue;
        }
        into.push_back(part);
    }
}

// The spelling under which a component is found in a host directory: the
// exact one when it exists, else the first case-blind match in byte order,
// else the spelling given.
std::string matchingEntry(const std::string& directory, const std::string& component) {
    if (exists(directory + "/" + component)) return component;
    DIR* dir = opendir(directory.empty() ? "/" : directory.c_str());
    if (dir == nullptr) return component;
    std::optional<std::string> best;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (equalNoCase(name, component) && (!best || name < *best)) best = std::string(name);
    }
    closedir(dir);
    return best.value_or(component);
}

// The components below a drive's root as a host path, each spelled as its
// directory holds it. The host root is the empty string here.
std::string hostPathBelow(const std::string& root, const std::vector<std::string>& parts) {
    std::string host = root == "/" ? std::string() : root;
    // A path found as spelled needs no walk: every directory on the way
    // exists with its spelling, and the walk would keep each one.
    std::string spelled = host;
    for (const std::string& part : parts) spelled += "/" + part;
    if (!parts.empty() && exists(spelled)) return spelled;
    for (const std::string& part : parts) host += "/" + matchingEntry(host, part);
    return host;
}

// "X:\" and the components joined by backslashes.
std::string dosPathOf(int drive, const std::vector<std::string>& parts) {
    std::string dos;
    dos += static_cast<char>('A' + drive);
    dos += ":\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) dos += '\\';
        dos += parts[i];
    }
    return dos;
}

// The current directory of a drive, as components below its root.
std::vector<std::string> currentDirectory(int index) {
    std::vector<std::string> parts;
    if (index == kDriveC && !drives[index].mapped) appendNormalised(parts, components(workingDirectory()));
    return parts;
}

struct ParsedPath {
    int drive;
    std::vector<std::string> parts;  // absolute, below the drive's root
};

std::optional<ParsedPath> parse(std::string_view path) {
    if (path.empty()) return std::nullopt;
    ParsedPath parsed{kDriveC, {}};
    if (path.size() >= 2 && path[1] == ':') {
        parsed.drive = driveIndex(path[0]);
        if (parsed.drive < 0) return std::nullopt;
        path.remove_prefix(2);
    }
    if (path.empty() || !isSeparator(path.front())) parsed.parts = currentDirectory(parsed.drive);
    appendNormalised(parsed.parts, components(path));
    return parsed;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// udev names the links of /dev/disk/by-label with unusual bytes as \xHH.
std::string decodeLabelLink(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && text.size() >= i + 4 && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0 &&
            hexDigit(text[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3])));
            i += 3;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// mountinfo writes blanks and other bytes of mount points as \ooo.
std::string decodeMountPoint(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && text.size() >= i + 4) {
            int value = 0;
            bool octal = true;
            for (std::size_t k = 1; k <= 3; ++k) {
                char c = text[i + k];
                octal = octal && c >= '0' && c <= '7';
                value = value * 8 + (c - '0');
            }
            if (octal) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The device of the filesystem mounted exactly at the directory.
std::optional<dev_t> mountedDevice(const std::string& directory) {
    std::ifstream mountinfo("/proc/self/mountinfo");
    const std::string wanted = directory.empty() ? "/" : directory;
    std::optional<dev_t> found;
    std::string line;
    while (std::getline(mountinfo, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, mountPoint;
        if (!(fields >> id >> parent >> numbers >> root >> mountPoint)) continue;
        if (decodeMountPoint(mountPoint) != wanted) continue;
        unsigned major = 0, minor = 0;
        if (std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) != 2) continue;
        found = makedev(major, minor);  // the last mount over a place is the visible one
    }
    return found;
}

// The name of the /dev/disk/by-label link that points at the block device.
std::optional<std::string> labelOfDevice(dev_t device) {
    DIR* dir = opendir("/dev/disk/by-label");
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> label;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        if (stat(("/dev/disk/by-label/" + name).c_str(), &status) != 0) continue;
        if (S_ISBLK(status.st_mode) && status.st_rdev == device) {
            label = decodeLabelLink(name);
            break;
        }
    }
    closedir(dir);
    return label;
}

// The filesystem label of the mount at the directory, if it has one. The
// label is looked for under the device the directory lives on; only when
// that device has one is the mount table read, to make sure the directory is
// where the filesystem is mounted and not merely somewhere inside it. Most
// drives have no label, and every logical name reads its drive's label.
std::optional<std::string> filesystemLabel(const std::string& directory) {
    struct stat status {};
    if (stat(directory.empty() ? "/" : directory.c_str(), &status) != 0) return std::nullopt;
    std::optional<std::string> label = labelOfDevice(status.st_dev);
    if (!label) return std::nullopt;
    if (mountedDevice(directory) != status.st_dev) return std::nullopt;
    return label;
}

std::string absoluteHostPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    std::string base = workingDirectory();
    if (base != "/") base += '/';
    return base + std::string(path);
}

}  // namespace

void loadDriveMap() {
    drives = {};
    drives[kDriveC].root = "";
    drives[kDriveC].mapped = false;
    driveMapLoaded = true;
    std::optional<std::string> value = environmentVariable("VORLAXEN_DRIVES");
    if (!value) return;
    std::istringstream entries(*value);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        std::string letter = trimmed(std::string_view(entry).substr(0, equals));
        if (letter.size() != 1 || driveIndex(letter[0]) < 0) continue;
        std::string_view rest = std::string_view(entry).substr(equals + 1);
        std::optional<std::string> label;
        if (std::size_t bar = rest.find('|'); bar != std::string_view::npos) {
            std::string given = trimmed(rest.substr(bar + 1));
            if (!given.empty()) label = given;
            rest = rest.substr(0, bar);
        }
        std::string directory = trimmed(rest);
        if (directory.empty()) continue;
        std::vector<std::string> parts;
        appendNormalised(parts, components(absoluteHostPath(directory)));
        std::string root;
        for (const std::string& part : parts) root += "/" + part;
        DriveMapping& drive = drives[driveIndex(letter[0])];
        drive.mapped = true;
        drive.root = root;
        drive.label = label;
    }
}

int driveIndex(char letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

std::optional<std::string> driveRoot(char letter) {
    ensureLoaded();
    int index = driveIndex(letter);
    if (index < 0) return std::nullopt;
    if (index != kDriveC && !drives[index].mapped) return std::nullopt;
    return drives[index].root.empty() ? std::string("/") : drives[index].root;
}

namespace {

// A drive is ready when it exists and its directory is there.
bool driveReady(char letter) {
    std::optional<std::string> root = driveRoot(letter);
    return root && isDirectory(*root);
}

}  // namespace

VolumeLabel readVolumeLabel(char letter) {
    ensureLoaded();
    if (!driveReady(letter)) return VolumeLabel{LabelStatus::NotReady, {}};
    const DriveMapping& drive = drives[driveIndex(letter)];
    if (drive.label) return VolumeLabel{LabelStatus::Found, *drive.label};
    if (std::optional<std::string> label = filesystemLabel(drive.root)) return VolumeLabel{LabelStatus::Found, *label};
    return VolumeLabel{LabelStatus::NoLabel, {}};
}

std::optional<std::string> fullDosPath(std::string_view path) {
    ensureLoaded();
    std::optional<ParsedPath> parsed = parse(path);
    if (!parsed) return std::nullopt;
    return dosPathOf(parsed->drive, parsed->parts);
}

std::optional<std::string> hostPath(std::string_view dosPath) {
    ensureLoaded();
    std::optional<ParsedPath> parsed = parse(dosPath);
    if (!parsed) return std::nullopt;
    std::optional<std::string> root = driveRoot(static_cast<char>('A' + parsed->drive));
    if (!root) return std::nullopt;
    std::string host = hostPathBelow(*root, parsed->parts);
    return host.empty() ? std::string("/") : host;
}

std::string dosPathOfHost(std::string_view host) {
    std::vector<std::string> parts;
    appendNormalised(parts, components(absoluteHostPath(host)));
    return dosPathOf(kDriveC, parts);
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // Classic backtracking over the last '*': linear for the patterns used.
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> listFiles(char drive, std::string_view pattern) {
    std::vector<std::string> names;
    if (!driveReady(drive)) return names;
    std::string dosPattern;
    dosPattern += drive;
    dosPattern += ':';
    dosPattern += pattern;
    std::optional<ParsedPath> parsed = parse(dosPattern);
    if (!parsed || parsed->parts.empty()) return names;
    std::string namePattern = parsed->parts.back();
    parsed->parts.pop_back();
    std::string directory = hostPathBelow(*driveRoot(drive), parsed->parts);
    DIR* dir = opendir(directory.empty() ? "/" : directory.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (wildcardMatch(namePattern, name) && isRegularFile(directory + "/" + name)) names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vx::platform
