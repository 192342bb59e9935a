// Where the settings file lives. In the build tree it sits beside the
// program, unless that directory cannot be written; an install always keeps
// the user's settings in the user's configuration directory.
#pragma once

#include <string>
#include <string_view>

namespace vx {

inline constexpr const char* kSettingsFileName = "vorlaxen.bif";

// What the choice depends on, gathered so the rule can be tried without
// touching the file system.
struct SettingsPlace {
    std::string programDirectory;  // host path, ends with '/'
    bool fileBesideProgram;        // <programDirectory>vorlaxen.bif exists
    bool programDirectoryWritable;
    std::string configHome;       // $XDG_CONFIG_HOME, may be empty
    std::string home;             // $HOME, may be empty
    bool userFileExists = false;  // the file in the configuration directory exists
    bool installed = false;       // programDirectory is an install's data directory
};

// Host paths of the file the settings are read from and of the one they are
// saved to. They differ only for a program directory that cannot be
// written, whose settings file (when there is one) gives the starting values
// until the user's own copy exists.
struct SettingsFiles {
    std::string load;
    std::string save;
};

// The user's file: $XDG_CONFIG_HOME/vorlaxen/vorlaxen.bif, by default under
// ~/.config.
std::string userSettingsPath(const std::string& configHome, const std::string& home);

SettingsFiles chooseSettingsFiles(const SettingsPlace& place);

// The same for a program living in the given DOS directory ("C:\opt\vx\"),
// looking at the real file system and environment.
SettingsFiles settingsFiles(std::string_view programDirectory, bool installed = false);

// Creates the directory that will hold the file when it is missing, with its
// parents. Returns false when that fails.
bool makeDirectoryFor(const std::string& hostFilePath);

}  // namespace vx
