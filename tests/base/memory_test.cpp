#include "base/memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vx {
namespace {

struct Counters {
    std::uint32_t available;
    std::uint32_t blocks;
};
Counters now() { return Counters{memoryStatistics().available, liveBlockCount()}; }

TEST(Memory, BlocksAreChargedTheirSizePlusFour) {
    Counters before = now();
    void* empty = allocate(0);
    EXPECT_EQ(blockSize(empty), 0u);
    EXPECT_EQ(before.available - now().available, 4u);
    void* block = allocate(100);
    EXPECT_EQ(blockSize(block), 100u);
    EXPECT_EQ(before.available - now().available, 108u);
    EXPECT_EQ(now().blocks, before.blocks + 2);
    release(block);
    release(empty);
    EXPECT_EQ(now().available, before.available);
    EXPECT_EQ(now().blocks, before.blocks);
    MemoryFigures figures = memoryStatistics();
    EXPECT_EQ(figures.used, figures.total - figures.available);
}

TEST(Memory, ReallocateKeepsContentsAndRecharges) {
    Counters before = now();
    auto* block = static_cast<unsigned char*>(allocate(100));
    for (int i = 0; i < 100; ++i) block[i] = static_cast<unsigned char>(i);
    block = static_cast<unsigned char*>(reallocate(block, 300));
    EXPECT_EQ(before.available - now().available, 304u);
    EXPECT_EQ(now().blocks, before.blocks + 1);
    EXPECT_EQ(blockSize(block), 300u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], i);
    EXPECT_EQ(reallocate(block, 0), nullptr);
    EXPECT_EQ(now().available, before.available);
    EXPECT_EQ(now().blocks, before.blocks);

    void* fresh = reallocate(nullptr, 10);
    EXPECT_EQ(blockSize(fresh), 10u);
    EXPECT_EQ(now().blocks, before.blocks + 1);
    release(fresh);
}

TEST(Memory, BlocksAreAlignedForAnyObject) {
    void* block = allocate(24);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    release(block);
}

struct Sample : Budgeted {
    double values[4] = {};
};

TEST(Memory, BudgetedObjectsAndContainersAreCharged) {
    Counters before = now();
    auto* sample = new Sample;
    EXPECT_EQ(before.available - now().available, sizeof(Sample) + 4);
    delete sample;
    {
        BudgetVector<int> numbers(50, 7);
        EXPECT_EQ(before.available - now().available, 50 * sizeof(int) + 4);
    }
    EXPECT_EQ(now().available, before.available);
    EXPECT_EQ(now().blocks, before.blocks);
}

// A zeroed table is charged like a block, starts as zeros however large,
// keeps what is written, and gives its charge back when moved over or gone.
TEST(Memory, ZeroedTablesStartAsZerosAndAreCharged) {
    Counters before = now();
    {
        ZeroedTable<std::int32_t> table(1 << 20);
        EXPECT_EQ(before.available - now().available, (1u << 20) * sizeof(std::int32_t) + 4);
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[(1 << 20) - 1], 0);
        table[12345] = -7;
        EXPECT_EQ(table[12345], -7);
        table = ZeroedTable<std::int32_t>(16);
        EXPECT_EQ(before.available - now().available, 16 * sizeof(std::int32_t) + 4);
        EXPECT_EQ(table.size(), 16u);
        EXPECT_EQ(table[15], 0);
        ZeroedTable<std::int32_t> empty;
        EXPECT_EQ(empty.size(), 0u);
    }
    EXPECT_EQ(now().available, before.available);
    EXPECT_EQ(now().blocks, before.blocks);
}

TEST(Memory, BudgetSettlesBelowWhatTheHeapGrants) {
    auto upTo10M = [](std::uint32_t size) { return size <= 10000000u; };
    EXPECT_EQ(settleBudget(16000000, upTo10M), 9708544u);  // probe succeeds at 9,970,688
    EXPECT_EQ(settleBudget(16000000, [](std::uint32_t) { return true; }), 16000000u);
    EXPECT_EQ(settleBudget(16000000, [](std::uint32_t size) { return size <= 300000u; }), 271360u - 262144u);
    EXPECT_EQ(settleBudget(16000000, [](std::uint32_t size) { return size <= 200000u; }), 0u);
    EXPECT_EQ(settleBudget(16000000, [](std::uint32_t) { return false; }), 0u);
}

TEST(Memory, GrantedBudgetIsTheWholeWish) {
    EXPECT_EXIT(
        {
            initMemory(16000000);
            std::_Exit(memoryStatistics().total == 16000000 && memoryStatistics().available == 16000000 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Memory, ReportShowsTheFigures) {
    EXPECT_EXIT(
        {
            initMemory(16000000);
            for (int i = 0; i < 3; ++i) allocate(10);
            std::fflush(stdout);
            dup2(2, 1);  // the report goes to standard output; the test reads standard error
            memoryReport();
            std::fflush(stdout);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "-{40}\nMemory Total: 16000000\n       Avail: 15999958\n        Used: 42\n"
        "Total application allocations:  3\nTotal used by application:      30\n-{40}\n");
}

TEST(Memory, ExactFitSucceedsAndTheNextRequestEndsTheProgram) {
    EXPECT_EXIT(
        {
            initMemory(1000000);
            allocate(1000000 - 4);
            if (memoryStatistics().available != 0) std::_Exit(2);
            allocate(0);
        },
        testing::ExitedWithCode(1), "Out of memory: avail\\(0\\) wanted\\(4\\)\n");
}

TEST(Memory, ReallocateNeedsRoomForTheWholeNewCharge) {
    EXPECT_EXIT(
        {
            initMemory(1000000);
            void* block = allocate(100);
            // Leave 303 bytes: enough for the growth of 200, not for the charge of 304.
            allocate(memoryStatistics().available - 303 - 4);
            reallocate(block, 300);
        },
        testing::ExitedWithCode(1), "Out of memory: avail\\(303\\) wanted\\(304\\)\n");
}

TEST(Memory, TooSmallABudgetEndsTheProgram) {
    EXPECT_EXIT(initMemory(200000), testing::ExitedWithCode(1), "Not enough memory available\n");
}

}  // namespace
}  // namespace vx
