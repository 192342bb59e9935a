#include "shell/data_directory.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "base/platform/drives.h"

namespace vx {

namespace {

bool isDirectory(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DataDirectory dataDirectoryOf(std::string_view programDirectory, std::string_view dataFromPrograms) {
    DataDirectory beside{std::string(programDirectory), false};
    if (programDirectory.empty() || dataFromPrograms.empty()) return beside;
    std::string relative(dataFromPrograms);
    std::replace(relative.begin(), relative.end(), '/', '\\');
    std::optional<std::string> dos = platform::fullDosPath(std::string(programDirectory) + relative);
    if (!dos) return beside;
    std::optional<std::string> host = platform::hostPath(*dos);
    if (!host || !isDirectory(*host)) return beside;
    if (dos->back() != '\\') *dos += '\\';
    return {*dos, true};
}

}  // namespace vx
