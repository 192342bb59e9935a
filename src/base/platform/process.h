// The process itself: where the program lives, the processors it may use,
// standard output, the break keys and the way out.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace vx::platform {

// The running executable as a DOS path on drive C ("C:\opt\vorlaxen\vorlaxen"),
// symbolic links resolved; nullopt when the host does not tell.
std::optional<std::string> programPath();

// Opens the null device for writing and makes standard output a copy of it.
// Gives the stream, or null when the null device cannot be opened.
std::FILE* redirectStandardOutputToNull();

// The processors the process may run on (a process pinned to some of the
// machine's has only those), at least 1.
unsigned usableProcessors();

// Makes the interrupt and quit keys (Ctrl-C, Ctrl-\) inert, remembering what
// was there; restoreBreakKeys puts that back.
void ignoreBreakKeys();
void restoreBreakKeys();

}  // namespace vx::platform
