// The start of a run: standard output to the null device, the command line,
// the banner and its pause; and exitProgram, the single way out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/program_command_line.h"

namespace vx {

// Upper-cased exit password from the command line; empty when none was given.
const std::string& exitPassword();
// Everything the command line set.
const ProgramOptions& programOptions();
// The directory of the program's data files as a DOS path with its
// trailing backslash ("C:\opt\vorlaxen\"); the data files are named from
// it. In the build tree it is the program's own directory; in an install,
// PREFIX/share/vorlaxen (see data_directory.h).
const std::string& programDirectory();
// True when the program runs from an install: its settings are the user's.
bool programInstalled();

// Points standard output at the null device and keeps that stream until
// exitProgram closes it.
void openNullOutput();

// Answers --help and --version on standard output and a usage error on
// standard error, before anything else is set up; gives the status to end
// with then, or nothing when the program is to run.
std::optional<int> answerCommandLine(int argc, char** argv);

// Reads the options (the exit password among them: --password WORD or the
// first word; later words are ignored) and the program directory. The
// password's bytes in argv are then overwritten, so it no longer shows in
// the process list. Fewer than one argument writes the usage line and ends
// the program with status 1; a usage error ends it with status 2.
void parseCommandLine(int argc, char** argv);

// The part of a DOS path up to and including its last backslash; empty when
// there is none.
std::string directoryPrefix(std::string_view path);

// The two banner lines on standard error.
void writeBanner();
// Waits 1.5 seconds, so that the banner stays readable; any key ends the
// wait early.
void pauseForBanner();

// Releases the search history, runs the exit hooks (the terminal is restored
// there), names any missing data files on standard error, gives back the
// file layer, closes the null output and ends the process with the status.
[[noreturn]] void exitProgram(int status);

}  // namespace vx
