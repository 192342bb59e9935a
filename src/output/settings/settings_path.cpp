#include "output/settings/settings_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/platform/drives.h"

namespace vx {

namespace {

std::string withSlash(std::string directory) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string userSettingsPath(const std::string& configHome, const std::string& home) {
    // A relative XDG_CONFIG_HOME is invalid and is ignored, as the convention
    // asks.
    std::string base;
    if (!configHome.empty() && configHome.front() == '/')
        base = withSlash(configHome);
    else
        base = withSlash(home.empty() ? std::string("/") : home) + ".config/";
    return base + "vorlaxen/" + kSettingsFileName;
}

SettingsFiles chooseSettingsFiles(const SettingsPlace& place) {
    const std::string beside = withSlash(place.programDirectory) + kSettingsFileName;
    // An install is shared by its users and replaced by the next one, and
    // root could write it: nobody's settings go there.
    if (place.installed) {
        const std::string user = userSettingsPath(place.configHome, place.home);
        return {user, user};
    }
    if (place.programDirectoryWritable) return {beside, beside};
    // Saving replaces the file through a temporary one in its directory, so
    // a file beside the program in a directory that cannot be written can
    // be read but never saved.
    const std::string user = userSettingsPath(place.configHome, place.home);
    if (!place.userFileExists && place.fileBesideProgram) return {beside, user};
    return {user, user};
}

SettingsFiles settingsFiles(std::string_view programDirectory, bool installed) {
    SettingsPlace place;
    place.installed = installed;
    place.programDirectory = withSlash(platform::hostPath(programDirectory).value_or(""));
    place.fileBesideProgram = exists(place.programDirectory + kSettingsFileName);
    place.programDirectoryWritable = ::access(place.programDirectory.c_str(), W_OK) == 0;
    place.configHome = environment("XDG_CONFIG_HOME");
    place.home = environment("HOME");
    place.userFileExists = exists(userSettingsPath(place.configHome, place.home));
    return chooseSettingsFiles(place);
}

bool makeDirectoryFor(const std::string& hostFilePath) {
    std::string::size_type slash = hostFilePath.find('/', 1);
    while (slash != std::string::npos) {
        std::string directory = hostFilePath.substr(0, slash);
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return false;
        slash = hostFilePath.find('/', slash + 1);
    }
    return true;
}

}  // namespace vx
