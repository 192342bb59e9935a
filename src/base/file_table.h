// The file table: up to 128 logical files open at once, at most 10 of them
// really open; the others are reopened on demand by their remembered path.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "base/byte_stream.h"
#include "base/memory.h"

namespace vx {

class FileHandle : public Budgeted {
public:
    static constexpr int kSlots = 128;
    static constexpr int kReallyOpen = 10;

    FileHandle(const std::string& logicalName, OpenMode mode);
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    std::uint32_t readAt(void* destination, std::uint32_t at, std::uint32_t count);
    std::uint32_t writeAt(const void* source, std::uint32_t at, std::uint32_t count);
    std::uint32_t fileLength();
    bool failed() const { return failed_; }

private:
    int slot_ = -1;         // -1 when the table was full: the handle stays failed
    std::string realPath_;  // host path, resolved once
    bool failed_ = false;
    OpenMode mode_ = OpenMode::Read;

    // Opens the file again if it was closed to make room; called with the
    // table's lock held, which it may let go while it waits for room.
    bool ensureOpen(std::unique_lock<std::mutex>& lock);
};

// Number of really open files (for tests of the eviction rule).
int reallyOpenFileCount();
// Number of times a file has really been opened so far, reopenings after an
// eviction included (for tests of which files a task opens).
std::uint32_t fileOpeningCount();

}  // namespace vx
