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
};

// The program's options, each filling options as it is read; options must
// outlive the command line. The password is given as --password WORD or as
// the first word that is not an option (a word that starts with '-' needs
// --password=WORD); words after it are ignored.
CommandLine programCommandLine(ProgramOptions& options);

}  // namespace vx
