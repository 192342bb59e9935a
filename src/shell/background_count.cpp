#include "shell/background_count.h"

#include "search/record_source.h"

namespace vx {

void BackgroundCount::start(Work work) {
    stop();
    stop_.store(false);
    soFar_.store(0);
    state_.store(CountState::Running);
    thread_ = std::thread([this, work = std::move(work)] {
        const StopFlagScope scope(stop_);
        const std::optional<std::uint64_t> total = work(stop_, soFar_);
        if (total && !stop_.load()) {
            soFar_.store(*total);
            state_.store(CountState::Done);
        } else {
            state_.store(CountState::Unfinished);
        }
    });
}

void BackgroundCount::stop() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    thread_.join();
}

void BackgroundCount::clear() {
    stop();
    state_.store(CountState::None);
    soFar_.store(0);
}

}  // namespace vx
