// Gives the terminal back on the ways out that bypass the console's own
// restore: termination and hang-up signals, crashes, and exits that skip
// the program's shutdown. Everything a signal handler needs is prepared in
// advance, so the handler only writes bytes and resets the line settings.
#pragma once

#include <string>
#include <termios.h>

namespace vx::platform {

// Installs the signal handlers. Call before the curses library starts, so it
// leaves those signals to us. The handlers do nothing until armed; either
// way they hand the signal on to the handler that was installed before them
// (a sanitizer's or debugger's crash report, or the default action), so a
// crash is still reported once the terminal is back. Signals that were
// ignored stay ignored.
void installTerminalSignalHandlers();

// From now on a signal or crash writes restoreBytes to fd and puts back the
// line settings `original` (discarding keys typed but not read) before the
// signal takes its course.
void armTerminalGuard(int fd, const termios& original, const std::string& restoreBytes);
void disarmTerminalGuard();

// Set by SIGWINCH; taken (and cleared) by the console.
bool takeResizeNotice();

}  // namespace vx::platform
