// The command line of vorlaxen-mkdb, read into the build's options.
#pragma once

#include "base/command_line.h"
#include "tools/mkdb/build_run.h"

namespace vx::mkdb {

// vorlaxen-mkdb's options and its two operands (INPUT.csv OUTPUT_BASE),
// each filling options as it is read; options must outlive the command
// line. The check after reading asks for --format, --title and both
// operands.
CommandLine mkdbCommandLine(BuildOptions& options);

}  // namespace vx::mkdb
