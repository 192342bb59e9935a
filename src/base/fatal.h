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

}  // namespace vx
