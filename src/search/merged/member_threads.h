// The members of a merged search positioned side by side: each on a thread
// of its own, while the calling thread watches the keyboard for Escape and
// passes it on through a stop flag (a member's scan on another thread must
// not read the keyboard itself).
#pragma once

#include <functional>

namespace vx {

// Runs task(0) .. task(members - 1), each on a thread of its own, and
// returns when all have ended.
void runOnEveryMember(int members, const std::function<void(int member)>& task);

}  // namespace vx
