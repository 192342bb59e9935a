// The file table lets up to 128 files be open at once while holding at most
// 10 host descriptors. When an eleventh file must really be opened, the one
// that was really opened longest ago is closed; its handle reopens it by its
// remembered path when it is used again.
#include "base/file_table.h"

#include <array>
#include <mutex>

#include "base/logical_names.h"
#include "base/platform/files.h"

namespace vx {
namespace {

enum class SlotState : std::uint8_t { Free, Closed, Open };

struct FileSlot {
    SlotState state = SlotState::Free;
    int descriptor = -1;
    std::int32_t openStamp = 0;
};

// A count may read its own copies of the databases on threads of its own
// beside the screen's reading: the table, and every read through it (an
// eviction closes a descriptor another handle may be reading), is used
// under this lock.
std::mutex tableLock;

std::array<FileSlot, FileHandle::kSlots> fileTable;
std::int32_t openStampCounter = 0;
int openFileCount = 0;
std::uint32_t openingCount = 0;

int takeFreeSlot() {
    for (int i = 0; i < FileHandle::kSlots; ++i) {
        if (fileTable[i].state == SlotState::Free) {
            fileTable[i].state = SlotState::Closed;
            return i;
        }
    }
    return -1;
}

void closeSlot(FileSlot& slot) {
    platform::closeFile(slot.descriptor);
    slot.descriptor = -1;
    slot.state = SlotState::Closed;
    --openFileCount;
}

void evictOldest() {
    FileSlot* oldest = nullptr;
    for (FileSlot& slot : fileTable)
        if (slot.state == SlotState::Open && (oldest == nullptr || slot.openStamp < oldest->openStamp))
            oldest = &slot;
    if (oldest != nullptr) closeSlot(*oldest);
}

platform::FileAccess accessFor(OpenMode mode) {
    switch (mode) {
        case OpenMode::Read: return platform::FileAccess::Read;
        case OpenMode::ReadWrite: return platform::FileAccess::ReadWrite;
        case OpenMode::Create: return platform::FileAccess::CreateEmpty;
    }
    return platform::FileAccess::Read;
}

}  // namespace

FileHandle::FileHandle(const std::string& logicalName, OpenMode mode) {
    const std::lock_guard<std::mutex> lock(tableLock);
    slot_ = takeFreeSlot();
    if (slot_ < 0) {
        failed_ = true;
        return;
    }
    std::optional<std::string> host = hostPathOf(logicalName);
    if (!host) {
        failed_ = true;
        return;
    }
    realPath_ = *host;
    mode_ = mode;
    ensureOpen();
    // A reopen after an eviction must keep what was written, not empty the
    // file again.
    if (mode_ == OpenMode::Create) mode_ = OpenMode::ReadWrite;
}

FileHandle::~FileHandle() {
    if (slot_ < 0) return;
    const std::lock_guard<std::mutex> lock(tableLock);
    FileSlot& slot = fileTable[slot_];
    if (slot.state == SlotState::Open) closeSlot(slot);
    slot.state = SlotState::Free;
}

bool FileHandle::ensureOpen() {
    if (failed_) return false;
    FileSlot& slot = fileTable[slot_];
    if (slot.state == SlotState::Open) return true;
    if (openFileCount >= kReallyOpen) evictOldest();
    slot.openStamp = openStampCounter++;
    int descriptor = platform::openFile(realPath_, accessFor(mode_));
    if (descriptor < 0) {
        failed_ = true;
        return false;
    }
    slot.descriptor = descriptor;
    slot.state = SlotState::Open;
    ++openFileCount;
    ++openingCount;
    return true;
}

std::uint32_t FileHandle::readAt(void* destination, std::uint32_t at, std::uint32_t count) {
    const std::lock_guard<std::mutex> lock(tableLock);
    if (count == 0 || !ensureOpen()) return 0;
    return platform::readFileAt(fileTable[slot_].descriptor, destination, at, count);
}

std::uint32_t FileHandle::writeAt(const void* source, std::uint32_t at, std::uint32_t count) {
    const std::lock_guard<std::mutex> lock(tableLock);
    if (count == 0 || !ensureOpen()) return 0;
    return platform::writeFileAt(fileTable[slot_].descriptor, source, at, count);
}

std::uint32_t FileHandle::fileLength() {
    const std::lock_guard<std::mutex> lock(tableLock);
    if (!ensureOpen()) return 0;
    return platform::fileLength(fileTable[slot_].descriptor);
}

int reallyOpenFileCount() {
    const std::lock_guard<std::mutex> lock(tableLock);
    return openFileCount;
}

std::uint32_t fileOpeningCount() {
    const std::lock_guard<std::mutex> lock(tableLock);
    return openingCount;
}

}  // namespace vx
