// The accounting allocator. Each block is charged the size asked for plus a
// 4-byte header word, and the charges of the live blocks plus the available
// figure always add up to the budget.
//
// The header really kept in front of a block is wider than that word, so
// that the caller's bytes keep the heap's alignment (objects with 8- or
// 16-byte members live in these blocks); the accounting still uses 4.
#include "base/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/fatal.h"

namespace vx {
namespace {

constexpr std::uint32_t kHeaderCharge = 4;
constexpr std::size_t kHeaderBytes = alignof(std::max_align_t);
constexpr std::uint32_t kProbeStep = 65536;
constexpr std::uint32_t kHeldBack = 262144;

// A count may run on threads of its own beside the screen's; the figures
// are changed under this lock. The heap calls stay outside it.
std::mutex figuresLock;

std::uint32_t memoryTotal = 0;
std::uint32_t memoryAvailable = 0;
std::uint32_t blockCount = 0;

struct BlockHeader {
    std::uint32_t charge;
};
static_assert(sizeof(BlockHeader) <= kHeaderBytes);

BlockHeader* headerOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<unsigned char*>(static_cast<const unsigned char*>(block)) -
                                          kHeaderBytes);
}

void* userBytes(void* raw) { return static_cast<unsigned char*>(raw) + kHeaderBytes; }

[[noreturn]] void outOfMemory(std::uint64_t wanted) {
    // A charge beyond the 32-bit figures is shown as the largest one rather
    // than wrapped round to a small number that would explain nothing.
    const std::uint64_t shown = wanted > 0xFFFFFFFFu ? 0xFFFFFFFFu : wanted;
    char message[96];
    std::snprintf(message, sizeof message, "Out of memory: avail(%u) wanted(%u)\n", memoryAvailable,
                  static_cast<unsigned>(shown));
    fatalExit(message);
}

// The charge of a request, kept wide so that a huge size cannot wrap.
std::uint64_t chargeFor(std::uint64_t size) { return size + kHeaderCharge; }

}  // namespace

std::uint32_t settleBudget(std::uint32_t wishedBudget, bool (*heapGrants)(std::uint32_t size)) {
    std::uint32_t n = wishedBudget;
    while (n > kProbeStep && !heapGrants(n)) n -= kProbeStep;
    if (n <= kHeldBack) return 0;
    // When the wish was refused, part of the heap stays outside the budget
    // for the allocations the standard library makes itself.
    if (n < wishedBudget) n -= kHeldBack;
    return n;
}

void initMemory(std::uint32_t wishedBudget) {
    std::uint32_t n = settleBudget(wishedBudget, [](std::uint32_t size) {
        void* probe = std::malloc(size);
        std::free(probe);
        return probe != nullptr;
    });
    if (n == 0) fatalExit("Not enough memory available\n");
    memoryTotal = n;
    memoryAvailable = n;
    blockCount = 0;
}

// Takes the charge from the budget, or ends the program when it does not fit.
void charge(std::uint64_t amount) {
    std::unique_lock<std::mutex> lock(figuresLock);
    if (amount > memoryAvailable) {
        lock.unlock();
        outOfMemory(amount);
    }
    memoryAvailable -= static_cast<std::uint32_t>(amount);
    ++blockCount;
}

void refund(std::uint32_t amount) {
    const std::lock_guard<std::mutex> lock(figuresLock);
    memoryAvailable += amount;
    --blockCount;
}

void* allocate(std::uint32_t size) {
    std::uint64_t amount = chargeFor(size);
    charge(amount);
    void* raw = std::malloc(size + kHeaderBytes);
    if (raw == nullptr) outOfMemory(amount);
    auto* header = static_cast<BlockHeader*>(raw);
    header->charge = static_cast<std::uint32_t>(amount);
    return userBytes(raw);
}

void* reallocate(void* block, std::uint32_t size) {
    if (block == nullptr) return allocate(size);
    if (size == 0) {
        release(block);
        return nullptr;
    }
    std::uint64_t amount = chargeFor(size);
    // The whole new charge must fit, not only the growth.
    charge(amount);
    std::uint32_t oldCharge = headerOf(block)->charge;
    void* raw = std::realloc(headerOf(block), size + kHeaderBytes);
    if (raw == nullptr) outOfMemory(amount);
    auto* header = static_cast<BlockHeader*>(raw);
    header->charge = static_cast<std::uint32_t>(amount);
    refund(oldCharge);
    return userBytes(raw);
}

void release(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = headerOf(block);
    refund(header->charge);
    std::free(header);
}

std::uint32_t blockSize(const void* block) { return headerOf(block)->charge - kHeaderCharge; }

MemoryFigures memoryStatistics() {
    const std::lock_guard<std::mutex> lock(figuresLock);
    return MemoryFigures{memoryTotal, memoryAvailable, memoryTotal - memoryAvailable};
}

std::uint32_t liveBlockCount() {
    const std::lock_guard<std::mutex> lock(figuresLock);
    return blockCount;
}

void memoryReport() {
    const long used = static_cast<long>(memoryTotal - memoryAvailable);
    std::printf("----------------------------------------\n");
    std::printf("Memory Total: %ld\n", static_cast<long>(memoryTotal));
    std::printf("       Avail: %ld\n", static_cast<long>(memoryAvailable));
    std::printf("        Used: %ld\n", used);
    std::printf("Total application allocations:  %ld\n", static_cast<long>(blockCount));
    std::printf("Total used by application:      %ld\n",
                used - static_cast<long>(kHeaderCharge) * static_cast<long>(blockCount));
    std::printf("----------------------------------------\n");
}

void* allocateSized(std::size_t size) {
    if (size > 0xFFFFFFFFu - kHeaderCharge) outOfMemory(chargeFor(size));
    return allocate(static_cast<std::uint32_t>(size));
}

void* allocateZeroed(std::size_t size) {
    if (size > 0xFFFFFFFFu - kHeaderCharge) outOfMemory(chargeFor(size));
    const std::uint64_t amount = chargeFor(size);
    charge(amount);
    void* raw = std::calloc(1, size + kHeaderBytes);
    if (raw == nullptr) outOfMemory(amount);
    auto* header = static_cast<BlockHeader*>(raw);
    header->charge = static_cast<std::uint32_t>(amount);
    return userBytes(raw);
}

void* Budgeted::operator new(std::size_t size) { return allocateSized(size); }
void* Budgeted::operator new[](std::size_t size) { return allocateSized(size); }
void Budgeted::operator delete(void* block) noexcept { release(block); }
void Budgeted::operator delete[](void* block) noexcept { release(block); }

}  // namespace vx
