// Both actions of vorlaxen-find end by making sure what they printed really
// reached its destination: a full disk or a closed pipe is an error for the
// script that called us, never a quiet success or "nothing found".
#pragma once

#include <cstdio>

namespace vx::find {

// Flushes the output; false after a message on errors when it failed.
bool outputWritten(std::FILE* out, std::FILE* errors);

}  // namespace vx::find
