#include "tools/mkdb/resident_memory.h"

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace vx::mkdb {

std::uint64_t residentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) {
        return 0;
    }
    unsigned long long pages = 0;
    unsigned long long resident = 0;
    const bool read = std::fscanf(file, "%llu %llu", &pages, &resident) == 2;
    std::fclose(file);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return read && pageSize > 0 ? resident * static_cast<std::uint64_t>(pageSize) : 0;
}

void returnFreedMemoryPromptly() {
    // By default the allocator raises both thresholds each time it frees a
    // large block, and then keeps what the parsing threads freed (tens of
    // megabytes over their arenas) for reuse; the sorts that follow would
    // find the budget taken. Fixed thresholds keep large blocks mapped on
    // their own and let the arenas shrink once their free end passes 1 MiB.
    constexpr int kThreshold = 1 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kThreshold);
    ::mallopt(M_TRIM_THRESHOLD, kThreshold);
}

}  // namespace vx::mkdb
