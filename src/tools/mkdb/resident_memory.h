// What the process holds in memory right now, as the kernel counts it:
// the sorts are given what the --memory budget leaves after it.
#pragma once

#include <cstdint>

namespace vx::mkdb {

// Resident bytes of this process, its code and libraries included; 0 when
// the system does not tell.
std::uint64_t residentBytes();

// Has the allocator hand freed memory back to the system soon after it is
// freed, so that what is resident is what a build of this memory budget
// uses.
void returnFreedMemoryPromptly(std::uint64_t budget);

}  // namespace vx::mkdb
