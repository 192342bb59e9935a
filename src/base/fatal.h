// The fatal exits (memory exhausted, a failed write): the message goes to
// standard output as the program always wrote it, the exit hooks run (the
// terminal layer restores the screen there), and the message is repeated on
// standard error so the user learns why the program ended.
#pragma once

namespace vx {

using ExitHook = void (*)();

// Hooks run in reverse order of registration on every way out of the process.
void addExitHook(ExitHook hook);
void runExitHooks();

[[noreturn]] void fatalExit(const char* message);

// For command-line tools whose standard output carries data (listings, CSV):
// a fatal exit then writes its message to standard error only and ends with
// the given status, so a script never mistakes it for output or for "nothing
// found". The full-screen program keeps the usual form.
void useToolFatalExit(int status);

}  // namespace vx
