// Drive letters are looked up by volume label, so a file name keeps working
// when its disc is mounted under another letter. The labels read are cached;
// the cache is trusted until a search misses, and then every listed drive is
// read once afresh.
#include "base/logical_names.h"

#include <array>
#include <mutex>

#include "base/platform/clock.h"
#include "base/platform/drives.h"
#include "base/platform/environment.h"
#include "base/platform/files.h"
#include "base/platform/process.h"
#include "base/strings.h"

namespace vx {
namespace {

const char* const kAllDrives = "CDEFGHIJKLMNOPQRSTUVWXYZ";

std::string useDriveList;
std::array<std::string, 26> labelCache;
// A count may open its own copies of the databases on threads of its own:
// the label cache is used under this lock (taken again by the calls the
// public functions make of each other).
std::recursive_mutex cacheLock;

bool listed(char letter) { return useDriveList.find(letter) != std::string::npos; }

bool cachedLabelIs(char letter, std::string_view label) {
    int index = platform::driveIndex(letter);
    return index >= 0 && !labelCache[index].empty() && equalNoCase(labelCache[index], label);
}

// The drives of USEDRIVE in their order come first; the drives left out of
// it follow. USEDRIVE says where databases are looked for, but the program's
// own files (tables, help, settings) may live on a drive it does not list,
// and they must still be found.
std::optional<char> findInCache(std::string_view label) {
    for (char letter : useDriveList)
        if (cachedLabelIs(letter, label)) return upperAscii(letter);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (!listed(letter) && cachedLabelIs(letter, label)) return letter;
    return std::nullopt;
}

std::optional<char> findOutsideUseDrives(std::string_view label) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (listed(letter)) continue;
        std::optional<std::string> read = driveLabel(letter);
        if (read && equalNoCase(*read, label)) return letter;
    }
    return std::nullopt;
}

}  // namespace

void initFiles() {
    const std::lock_guard<std::recursive_mutex> lock(cacheLock);
    labelCache = {};
    platform::loadDriveMap();
    useDriveList.clear();
    for (char c : platform::environmentVariable("USEDRIVE").value_or(kAllDrives)) useDriveList += upperAscii(c);
    // Disk errors come back to the caller as results on this host; there is
    // no prompt to answer. The break keys are made inert.
    platform::ignoreBreakKeys();
}

void shutdownFiles() {
    platform::restoreBreakKeys();
    useDriveList.clear();
}

const std::string& useDrives() { return useDriveList; }

std::optional<std::string> driveLabel(char letter) {
    const std::lock_guard<std::recursive_mutex> lock(cacheLock);
    int index = platform::driveIndex(letter);
    if (index < 0) return std::nullopt;
    platform::VolumeLabel volume = platform::readVolumeLabel(letter);
    std::string label;
    switch (volume.status) {
    case platform::LabelStatus::NotReady: return std::nullopt;
    case platform::LabelStatus::NoLabel: label = std::string("_DRIVE_") + upperAscii(letter); break;
    case platform::LabelStatus::Found:
        // A label is listed as a file name, eight characters, a dot and
        // three more; the dot is no part of it.
        label = volume.label;
        if (std::size_t dot = label.find('.'); dot != std::string::npos) label.erase(dot, 1);
        break;
    }
    labelCache[index] = label;
    return label;
}

std::optional<std::string> makeLogicalName(std::string_view path) {
    const std::lock_guard<std::recursive_mutex> lock(cacheLock);
    std::optional<std::string> full = platform::fullDosPath(path);
    if (!full) return std::nullopt;
    std::optional<std::string> label = driveLabel((*full)[0]);
    if (!label) return std::nullopt;
    std::string name = *label;
    for (std::size_t i = 1; i < full->size(); ++i) name += (*full)[i] == '\\' ? '/' : (*full)[i];
    return name;
}

std::optional<char> findDriveByLabel(std::string_view label) {
    const std::lock_guard<std::recursive_mutex> lock(cacheLock);
    if (std::optional<char> cached = findInCache(label)) return cached;
    // A drive that is no longer ready (its disc taken out) forgets its old
    // label, or a disc moved from it to another drive would never be found.
    for (char letter : useDriveList) {
        int index = platform::driveIndex(letter);
        if (index >= 0 && !driveLabel(letter)) labelCache[index].clear();
    }
    if (std::optional<char> found = findInCache(label)) return found;
    return findOutsideUseDrives(label);
}

std::optional<std::string> resolveLogicalName(std::string_view logicalName) {
    const std::lock_guard<std::recursive_mutex> lock(cacheLock);
    std::size_t colon = logicalName.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::optional<char> drive = findDriveByLabel(logicalName.substr(0, colon));
    if (!drive) return std::nullopt;
    std::string path(1, *drive);
    for (char c : logicalName.substr(colon)) path += c == '/' ? '\\' : c;
    return path;
}

std::optional<std::string> hostPathOf(std::string_view logicalName) {
    std::optional<std::string> dos = resolveLogicalName(logicalName);
    if (!dos) return std::nullopt;
    return platform::hostPath(*dos);
}

std::int32_t dateStampOf(int year, int month, int day) { return 372 * year + 31 * (month - 1) + (day - 1); }

std::int32_t dateStamp(const std::string* logicalName) {
    if (logicalName == nullptr) {
        platform::CalendarDate date = platform::today();
        return dateStampOf(date.year, date.month, date.day);
    }
    // A file that cannot be found has no date; it counts as the oldest.
    std::optional<std::string> host = hostPathOf(*logicalName);
    if (!host) return 0;
    std::optional<platform::CalendarDate> date = platform::modificationDate(*host);
    if (!date) return 0;
    return dateStampOf(date->year, date->month, date->day);
}

}  // namespace vx
