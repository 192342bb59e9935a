// Where the settings file lives. It normally sits beside the program; an
// installation whose program directory is read-only keeps it in the user's
// configuration directory instead.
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
    std::string configHome;        // $XDG_CONFIG_HOME, may be empty
    std::string home;              // $HOME, may be empty
};

// Host path of the settings file for the given circumstances.
std::string chooseSettingsPath(const SettingsPlace& place);

// Host path of the settings file for a program living in the given DOS
// directory ("C:\opt\vorlaxen\"), looking at the real file system and
// environment.
std::string settingsHostPath(std::string_view programDirectory);

// DOS path of the same file ("C:\home\ann\.config\vorlaxen\vorlaxen.bif").
std::string settingsDosPath(std::string_view programDirectory);

// Creates the directory that will hold the file when it is missing, with its
// parents. Returns false when that fails.
bool makeDirectoryFor(const std::string& hostFilePath);

}  // namespace vx
