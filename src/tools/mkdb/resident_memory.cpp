#include "tools/mkdb/resident_memory.h"

#include <cstdio>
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

}  // namespace vx::mkdb
