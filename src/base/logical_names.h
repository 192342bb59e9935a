// Drives and logical file names. A logical name replaces the drive letter by
// the volume label ("DATADISC1:/DATA/AREA.BIF"), so a disc is found again
// whatever letter it is mounted under.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

void initFiles();
void shutdownFiles();

// The drive letters searched, in order (USEDRIVE or C..Z).
const std::string& useDrives();

std::optional<std::string> driveLabel(char letter);
std::optional<std::string> makeLogicalName(std::string_view path);
// Gives the DOS path ("E:\DATA\AREA.BIF").
std::optional<std::string> resolveLogicalName(std::string_view logicalName);
// The host path that a logical name stands for: resolved, then mapped onto
// the host's directories.
std::optional<std::string> hostPathOf(std::string_view logicalName);
std::optional<char> findDriveByLabel(std::string_view label);

// 372 * year + 31 * (month - 1) + (day - 1): of the file's modification date,
// or of today when no name is given.
std::int32_t dateStamp(const std::string* logicalName = nullptr);
std::int32_t dateStampOf(int year, int month, int day);

}  // namespace vx
