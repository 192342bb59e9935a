// The file table lets up to 128 files be open at once while holding at most
// 10 host descriptors. When an eleventh file must really be opened, the one
// that was really opened longest ago is closed; its handle reopens it by its
// remembered path when it is used again.
#include "base/file_table.h"

#include <array>
#include <condition_variable>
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
    int reading = 0;  // reads under way on the descriptor, outside the lock
};

// A count may read its own copies of the databases on threads of its own
// beside the screen's reading: the table is used under this lock. A read
// itself runs outside it, so that threads reading different files do not
// wait for each other's system calls; a descriptor being read is not
// closed to make room, and an opening that finds every really open file
// being read waits for one of the reads to end.
std::mutex tableLock;
std::condition_variable readEnded;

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

// Closes the file really opened longest ago that is not being read; false
// when every open one is.
bool evictOldest() {
    FileSlot* oldest = nullptr;
    for (FileSlot& slot : fileTable)
        if (slot.state == SlotState::Open && slot.reading == 0 &&
            (oldest == nullptr || slot.openStamp < oldest->openStamp))
            oldest = &slot;
    if (oldest == nullptr) return false;
    closeSlot(*oldest);
    return true;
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
    std::unique_lock<std::mutex> lock(tableLock);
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
    ensureOpen(lock);
    // A reopen after an eviction must keep what was written, not empty the
    // file again.
    if (mode_ == OpenMode::Create) mode_ = OpenMode::ReadWrite;
}

FileHandle::~FileHandle() {
    if (slot_ < 0) return;
    const std::lock_guard<std::mutex> lock(tableLock);
    FileSlot& slot = fileTable[slot_];
    // Only this handle reads its descriptor, so no read of it is under way.
    if (slot.state == SlotState::Open) closeSlot(slot);
    slot.state = SlotState::Free;
}

bool FileHandle::ensureOpen(std::unique_lock<std::mutex>& lock) {
    if (failed_) return false;
    FileSlot& slot = fileTable[slot_];
    if (slot.state == SlotState::Open) return true;
    while (openFileCount >= kReallyOpen && !evictOldest()) readEnded.wait(lock);
    if (slot.state == SlotState::Open) return true;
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
    std::unique_lock<std::mutex> lock(tableLock);
    if (count == 0 || !ensureOpen(lock)) return 0;
    FileSlot& slot = fileTable[slot_];
    ++slot.reading;
    const int descriptor = slot.descriptor;
    lock.unlock();
    const std::uint32_t read = platform::readFileAt(descriptor, destination, at, count);
    lock.lock();
    --slot.reading;
    lock.unlock();
    readEnded.notify_all();
    return read;
}

std::uint32_t FileHandle::writeAt(const void* source, std::uint32_t at, std::uint32_t count) {
    std::unique_lock<std::mutex> lock(tableLock);
    if (count == 0 || !ensureOpen(lock)) return 0;
    return platform::writeFileAt(fileTable[slot_].descriptor, source, at, count);
}

std::uint32_t FileHandle::fileLength() {
    std::unique_lock<std::mutex> lock(tableLock);
    if (!ensureOpen(lock)) return 0;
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
