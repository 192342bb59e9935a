// The accounting memory manager: every block the program allocates for its
// own objects is charged against one budget fixed at start-up. Running out
// ends the program with a message instead of carrying on damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx {

struct MemoryFigures {
    std::uint32_t total;
    std::uint32_t available;
    std::uint32_t used;
};

// Fixes the budget. Called once, before the first allocation.
void initMemory(std::uint32_t wishedBudget);

// The budget that initMemory settles on, given whether the heap grants one
// block of a size: the wish when it is granted at once; otherwise the largest
// wish - k * 65,536 that is granted, less 262,144. 0 when that leaves no more
// than 262,144 bytes.
std::uint32_t settleBudget(std::uint32_t wishedBudget, bool (*heapGrants)(std::uint32_t size));

// Never returns null: exhaustion ends the program (status 1).
void* allocate(std::uint32_t size);
void* reallocate(void* block, std::uint32_t size);
void release(void* block);
std::uint32_t blockSize(const void* block);
// allocate for a size counted in std::size_t (objects, container storage): a
// size that does not fit the 32-bit budget ends the program as exhaustion does.
void* allocateSized(std::size_t size);
// allocateSized for bytes that start as zeros. The heap hands a large block
// out as fresh pages that are already zero, and they take memory only once
// they are touched.
void* allocateZeroed(std::size_t size);

MemoryFigures memoryStatistics();
std::uint32_t liveBlockCount();
// Prints the figures to standard output.
void memoryReport();

// Base for the program's classes: creation and destruction go through the
// budget, so objects are charged like any other block.
struct Budgeted {
    static void* operator new(std::size_t size);
    static void* operator new[](std::size_t size);
    static void operator delete(void* block) noexcept;
    static void operator delete[](void* block) noexcept;
};

// A fixed number of values that start as zero, charged to the budget. Unlike
// a vector filled with zeros, a large table touches none of its pages when
// made: one sized by a file costs only the pages of the entries used.
template <class T>
class ZeroedTable {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ZeroedTable() = default;
    explicit ZeroedTable(std::size_t count)
        : values_(count == 0
                      ? nullptr
                      : static_cast<T*>(allocateZeroed(count > SIZE_MAX / sizeof(T) ? SIZE_MAX : count * sizeof(T)))),
          count_(count) {}
    ~ZeroedTable() { release(values_); }
    ZeroedTable(ZeroedTable&& other) noexcept
        : values_(std::exchange(other.values_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    ZeroedTable& operator=(ZeroedTable&& other) noexcept {
        std::swap(values_, other.values_);
        std::swap(count_, other.count_);
        return *this;
    }

    std::size_t size() const { return count_; }
    T* data() { return values_; }
    const T* data() const { return values_; }
    T& operator[](std::size_t i) { return values_[i]; }
    const T& operator[](std::size_t i) const { return values_[i]; }

private:
    T* values_ = nullptr;
    std::size_t count_ = 0;
};

// Lets standard containers charge the budget.
template <class T>
struct BudgetAllocator {
    using value_type = T;
    BudgetAllocator() noexcept = default;
    template <class U>
    BudgetAllocator(const BudgetAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > 0xFFFFFFFFu / sizeof(T)) return static_cast<T*>(vx::allocateSized(0xFFFFFFFFu));
        return static_cast<T*>(vx::allocateSized(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { vx::release(p); }
    template <class U>
    bool operator==(const BudgetAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using BudgetVector = std::vector<T, BudgetAllocator<T>>;
using BudgetString = std::basic_string<char, std::char_traits<char>, BudgetAllocator<char>>;

}  // namespace vx
