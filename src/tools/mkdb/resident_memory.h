// What the process holds in memory right now, as the kernel counts it:
// the sorts are given what the --memory budget leaves after it.
#pragma once

#include <cstdint>

namespace vx::mkdb {

// Resident bytes of this process; 0 when the system does not tell.
std::uint64_t residentBytes();

}  // namespace vx::mkdb
