#include "shell/background_count.h"

#include "search/record_source.h"

namespace vx {

BackgroundCount::~BackgroundCount() {
    stop();
    for (Ending& ending : ending_) ending.thread.join();
}

void BackgroundCount::start(Work work) {
    stop();
    joinEnded();
    auto run = std::make_shared<Run>();
    shown_ = run;
    thread_ = std::thread([run, work = std::move(work)]() mutable {
        const StopFlagScope scope(run->stop);
        const std::optional<std::uint64_t> total = work(run->stop, run->soFar);
        if (total && !run->stop.load()) {
            run->soFar.store(*total);
            run->state.store(CountState::Done);
        } else {
            run->state.store(CountState::Unfinished);
        }
        // What the work holds (readings of the databases) goes here, so
        // that joining an ended thread waits for nothing.
        work = nullptr;
        run->ended.store(true);
    });
}

void BackgroundCount::stop() {
    if (!thread_.joinable()) return;
    shown_->stop.store(true);
    // The screen shows the count as stopped at once, even while its
    // thread is still on its way out.
    CountState running = CountState::Running;
    shown_->state.compare_exchange_strong(running, CountState::Unfinished);
    ending_.push_back(Ending{shown_, std::move(thread_)});
}

void BackgroundCount::clear() {
    stop();
    shown_.reset();
}

void BackgroundCount::joinEnded() {
    for (auto it = ending_.begin(); it != ending_.end();) {
        if (it->run->ended.load() || ending_.size() > kMostEnding) {
            it->thread.join();
            it = ending_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vx
