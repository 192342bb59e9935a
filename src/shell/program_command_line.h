// The command line of the program itself: vorlaxen [OPTION]... [PASSWORD].
#pragma once

#include <string>
#include <string_view>

#include "base/command_line.h"

namespace vx {

struct ProgramOptions {
    // The exit password, upper-cased; empty when none was given.
    std::string password;
    // Where the password stands in the argument vector, so that it can be
    // overwritten there once read; empty when none was given.
    std::string_view passwordArgument;
    // --db: a catalog file (NAME.zkt, or its path without ".zkt") or a
    // folder of them, as a host path; empty: the drives are searched.
    std::string databasePlace;
    bool noOpening = false;  // --no-opening: straight to the search screen
    bool noMouse = false;    // --no-mouse: the terminal keeps its own selection
};

// The program's options, each filling options as it is read; options must
// outlive the command line. The password is given as --password WORD or as
// the first word that is not an option (a word that starts with '-' needs
// --password=WORD); words after it are ignored.
CommandLine programCommandLine(ProgramOptions& options);

}  // namespace vx
