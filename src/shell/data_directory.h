// The directory of the program's data files (look-up tables, help, opening
// screen, demo databases). In the build tree they lie beside the program; an
// install keeps the program in PREFIX/bin and the data in
// PREFIX/share/vorlaxen, and its settings in the user's configuration
// directory, never inside the install.
#pragma once

#include <string>
#include <string_view>

namespace vx {

struct DataDirectory {
    std::string path;        // DOS path with its trailing backslash
    bool installed = false;  // true: the install's share directory
};

// For a program in programDirectory (a DOS path with its trailing
// backslash): the install's data directory when there is one relative to
// it (dataFromPrograms, a host path such as "../share/vorlaxen"), else the
// program's own directory.
DataDirectory dataDirectoryOf(std::string_view programDirectory, std::string_view dataFromPrograms);

}  // namespace vx
