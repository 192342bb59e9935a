/*
 * Drives BackgroundCount through its states: None before a start and after clear, Running while
 * the work is out, then Done with a total or Unfinished without one. The work is a lambda that
 * receives a stop flag and a running tally and returns the total or nullopt. The test's own thread
 * follows it by polling state() and known(), and reads what the lambda wrote by reference once the
 * count has ended.
 */
#include "shell/background_count.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "search/record_source.h"
#include "shell/counting_source.h"

namespace vx::test {
namespace {

// Polls without a time limit, so work that never ends by itself must be stopped or replaced before
// this is called.
void waitUntilSettled(const BackgroundCount& count) {
    while (count.state() == CountState::Running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(BackgroundCount, CountsOnItsThreadAndKeepsTheTotal) {
    BackgroundCount count;
    EXPECT_EQ(count.state(), CountState::None);
    std::thread::id worker;
    count.start([&](const std::atomic<bool>& stop, std::atomic<std::uint64_t>& soFar) -> std::optional<std::uint64_t> {
        worker = std::this_thread::get_id();
        CountingSource source(1380);
        ListingRecord query;
        query.clear();
        return walkCount(source, query, stop, soFar);
    });
    waitUntilSettled(count);
    EXPECT_EQ(count.state(), CountState::Done);
    EXPECT_EQ(count.known(), 1380u);
    EXPECT_NE(worker, std::this_thread::get_id());
    count.stop();
    EXPECT_EQ(count.state(), CountState::Done) << "stopping a finished count changes nothing";
    count.clear();
    EXPECT_EQ(count.state(), CountState::None);
    EXPECT_EQ(count.known(), 0u);
}

TEST(BackgroundCount, StopEndsARunningCountAtOnceWithWhatItKnew) {
    BackgroundCount count;
    EndlessSource* seen = nullptr;
    count.start([&](const std::atomic<bool>&, std::atomic<std::uint64_t>& soFar) -> std::optional<std::uint64_t> {
        EndlessSource source;
        // The source lives in the lambda's frame, so once the work has ended this pointer may be
        // compared with null but not followed.
        seen = &source;
        ListingRecord query;
        query.clear();
        // Not told the flag: the source's scan sees it through escapePressed.
        const std::atomic<bool> never{false};
        // With a flag that stays false and no damage, walkCount returns a number here, not
        // nullopt. The Unfinished expected below therefore comes from the stop itself.
        std::optional<std::uint64_t> total = walkCount(source, query, never, soFar);
        EXPECT_TRUE(source.stopped) << "the scan saw its stop flag through escapePressed";
        return total;
    });
    while (count.known() < 50) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(count.state(), CountState::Running);
    // The screen's thread still asks the keyboard, not the count's flag.
    EXPECT_FALSE(escapePressed());
    count.stop();
    EXPECT_EQ(count.state(), CountState::Unfinished);
    EXPECT_GE(count.known(), 50u);
    EXPECT_NE(seen, nullptr);
}

TEST(BackgroundCount, ANewCountStopsTheOneUnderWay) {
    BackgroundCount count;
    count.start([](const std::atomic<bool>& stop, std::atomic<std::uint64_t>& soFar) -> std::optional<std::uint64_t> {
        EndlessSource source;
        ListingRecord query;
        query.clear();
        return walkCount(source, query, stop, soFar);
    });
    // The first work never ends by itself, so this start has to end it. The new work leaves the
    // tally alone, so the 7 in known() is the returned total.
    count.start(
        [](const std::atomic<bool>&, std::atomic<std::uint64_t>&) -> std::optional<std::uint64_t> { return 7; });
    waitUntilSettled(count);
    EXPECT_EQ(count.state(), CountState::Done);
    EXPECT_EQ(count.known(), 7u);
}

TEST(BackgroundCount, ACountThatCannotBeMadeIsUnfinished) {
    BackgroundCount count;
    count.start([](const std::atomic<bool>&, std::atomic<std::uint64_t>&) -> std::optional<std::uint64_t> {
        return std::nullopt;
    });
    waitUntilSettled(count);
    EXPECT_EQ(count.state(), CountState::Unfinished);
    EXPECT_EQ(count.known(), 0u);
}

}  // namespace
}  // namespace vx::test
