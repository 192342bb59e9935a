#include "tools/mkdb/resident_memory.h"

#include <algorithm>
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

void returnFreedMemoryPromptly(std::uint64_t budget) {
    // By default the allocator raises both thresholds each time it frees a
    // large block, and then keeps what the parsing threads freed (tens of
    // megabytes over their arenas) for reuse; the sorts that follow would
    // find the budget taken. Fixed thresholds keep large blocks mapped on
    // their own and let an arena shrink once its free end passes a small
    // share of the budget. Much lower ones cost the parsing threads page
    // faults (twice the system time at 256M).
    const auto threshold = static_cast<int>(std::clamp<std::uint64_t>(budget / 64, 256 << 10, 4 << 20));
    ::mallopt(M_MMAP_THRESHOLD, threshold);
    ::mallopt(M_TRIM_THRESHOLD, threshold);
}

}  // namespace vx::mkdb
