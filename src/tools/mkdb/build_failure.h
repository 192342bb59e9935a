// How the builder gives up: the message goes to standard error, whatever
// was written so far is removed, and the program ends with status 1. Any
// thread of the build may fail.
#pragma once

#include <functional>
#include <string>

namespace vx::mkdb {

// What to undo when the build fails (removing the staging directory).
void setFailureCleanup(std::function<void()> cleanup);

[[noreturn]] void fail(const std::string& message);

}  // namespace vx::mkdb
