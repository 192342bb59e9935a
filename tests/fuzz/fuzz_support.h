// What every fuzz target shares: the program's start-up (memory budget, file
// layer), scratch files that the readers open by logical name, and the
// checks of a decoded listing.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "base/logical_names.h"
#include "base/memory.h"
#include "base/platform/drives.h"
#include "search/listing_record.h"

namespace vx::fuzz {

// Stops the run with the input that broke a rule, as a crash does.
#define VX_FUZZ_CHECK(condition)                                                              \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: rule broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

inline void startUp() {
    static bool started = false;
    if (started) return;
    started = true;
    initMemory(512u * 1024u * 1024u);
    initFiles();
}

// A folder of this process under /dev/shm when there is one (the readers
// open real files, and memory is quicker than a disk), removed at exit.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path root = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path();
        std::filesystem::path path = root / ("vx-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

inline void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The DOS path and the logical name of a host path (drive C is the root).
inline std::string dosPath(const std::filesystem::path& host) { return platform::dosPathOfHost(host.string()); }
inline std::string logicalNameOf(const std::filesystem::path& host) { return *makeLogicalName(dosPath(host)); }

// A text field of the record ends with a NUL inside its width.
inline bool terminated(const char* field, std::size_t width) { return std::memchr(field, 0, width) != nullptr; }

inline void checkListingTexts(const ListingRecord& r) {
    VX_FUZZ_CHECK(terminated(r.name, sizeof r.name));
    VX_FUZZ_CHECK(terminated(r.city, sizeof r.city));
    VX_FUZZ_CHECK(terminated(r.state, sizeof r.state));
    VX_FUZZ_CHECK(terminated(r.zip, sizeof r.zip));
    VX_FUZZ_CHECK(terminated(r.phone, sizeof r.phone));
    VX_FUZZ_CHECK(terminated(r.street, sizeof r.street));
    VX_FUZZ_CHECK(terminated(r.suffix, sizeof r.suffix));
    VX_FUZZ_CHECK(terminated(r.pubYearCode, sizeof r.pubYearCode));
    VX_FUZZ_CHECK(terminated(r.listingCode, sizeof r.listingCode));
    VX_FUZZ_CHECK(terminated(r.employeeCode, sizeof r.employeeCode));
    VX_FUZZ_CHECK(terminated(r.sicCodes, sizeof r.sicCodes));
}

// Reads a big-endian 32-bit number from the front of the input, or 0.
inline std::uint32_t take32(std::span<const std::uint8_t>& input) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value <<= 8;
        if (!input.empty()) {
            value |= input.front();
            input = input.subspan(1);
        }
    }
    return value;
}

inline std::uint8_t take8(std::span<const std::uint8_t>& input) {
    if (input.empty()) return 0;
    std::uint8_t value = input.front();
    input = input.subspan(1);
    return value;
}

}  // namespace vx::fuzz
