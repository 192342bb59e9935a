// A count made on a thread of its own while the screen goes on: started
// after a search's first page is drawn, read by the screen at every pass,
// stopped at once by the next search, a browse, a change of database or
// the exit. The thread never reads the keyboard: it has a stop flag of its
// own, which escapePressed answers on it (see StopFlagScope).
//
// Stopping raises the flag and lets the thread end in its own time: a scan
// may be in the middle of a read, and the key that stopped it must not
// wait for that. Such a thread is joined once it has ended, before a new
// count when too many are still ending, and at the latest by the
// destructor.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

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
    using Work =
        std::function<std::optional<std::uint64_t>(const std::atomic<bool>& stop, std::atomic<std::uint64_t>& soFar)>;

    BackgroundCount() = default;
    ~BackgroundCount();
    BackgroundCount(const BackgroundCount&) = delete;
    BackgroundCount& operator=(const BackgroundCount&) = delete;

    // Stops the count under way, if any, and starts this one.
    void start(Work work);
    // Raises the count's stop flag: a count still running is Unfinished
    // from now on, whatever its thread still does.
    void stop();
    // Stops and forgets: the state is None again.
    void clear();

    CountState state() const { return shown_ ? shown_->state.load() : CountState::None; }
    std::uint64_t known() const { return shown_ ? shown_->soFar.load() : 0; }

private:
    // What one count's thread shares with the screen; the thread holds it
    // too, so it outlives the screen's interest in it.
    struct Run {
        std::atomic<bool> stop{false};
        std::atomic<bool> ended{false};
        std::atomic<std::uint64_t> soFar{0};
        std::atomic<CountState> state{CountState::Running};
    };
    struct Ending {
        std::shared_ptr<Run> run;
        std::thread thread;
    };
    // Threads still ending after their counts were stopped, at most this
    // many: each holds readings of the databases and scan buffers.
    static constexpr std::size_t kMostEnding = 2;

    // Joins the stopped threads that have ended, and the oldest ones while
    // there are more than kMostEnding.
    void joinEnded();

    std::shared_ptr<Run> shown_;  // the count whose figures the screen shows
    std::thread thread_;          // shown_'s thread while it has one
    std::vector<Ending> ending_;
};

}  // namespace vx
