// A count made on a thread of its own while the screen goes on: started
// after a search's first page is drawn, read by the screen at every pass,
// stopped at once by the next search, a browse, a change of database or
// the exit. The thread never reads the keyboard: it has a stop flag of its
// own, which escapePressed answers on it (see StopFlagScope) and which
// stop raises before it waits for the thread to end.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

namespace vx {

enum class CountState : std::uint8_t {
    None,        // nothing is being counted
    Running,     // known() is what has been counted so far
    Done,        // known() is the total
    Unfinished,  // stopped, or the count could not be made: known() is a lower bound
};

class BackgroundCount {
public:
    // Runs on the count's thread: counts until done or until stop is
    // raised, keeping soFar up to date where it can, and gives the total,
    // or none when it did not finish.
    using Work = std::function<std::optional<std::uint64_t>(const std::atomic<bool>& stop,
                                                            std::atomic<std::uint64_t>& soFar)>;

    BackgroundCount() = default;
    ~BackgroundCount() { stop(); }
    BackgroundCount(const BackgroundCount&) = delete;
    BackgroundCount& operator=(const BackgroundCount&) = delete;

    // Stops the count under way, if any, and starts this one.
    void start(Work work);
    // Raises the stop flag and waits for the thread; a count still running
    // ends Unfinished. Nothing happens when no thread runs.
    void stop();
    // Stops and forgets: the state is None again.
    void clear();

    CountState state() const { return state_.load(); }
    std::uint64_t known() const { return soFar_.load(); }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> soFar_{0};
    std::atomic<CountState> state_{CountState::None};
};

}  // namespace vx
