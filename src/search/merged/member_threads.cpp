/*
 * Runs a task for each member on a thread of its own while the calling thread looks for Escape,
 * turns it into a stop flag the tasks share, and waits until every task has ended.
 */
#include "search/merged/member_threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "search/record_source.h"

namespace vx {

void runOnEveryMember(int members, const std::function<void(int member)>& task) {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    int running = members;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(members));
    for (int i = 0; i < members; ++i) {
        threads.emplace_back([&, i] {
            {
                const StopFlagScope scope(stop);
                task(i);
            }
            const std::lock_guard<std::mutex> lock(mutex);
            --running;
            ended.notify_one();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            // Short searches end before the first look at the keyboard.
            if (ended.wait_for(lock, std::chrono::milliseconds(2)) == std::cv_status::timeout && !stop.load()) {
                // Unlocked during the keyboard look, so that a finishing thread can count itself
                // out meanwhile.
                lock.unlock();
                if (escapePressed()) stop.store(true);
                lock.lock();
            }
        }
    }
    // The threads use this function's locals by reference, so none may outlive it.
    for (std::thread& thread : threads) thread.join();
}

}  // namespace vx
