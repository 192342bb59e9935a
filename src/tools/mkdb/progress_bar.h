// A one-line progress bar on standard error, drawn only when standard
// error is a terminal, so that logs and pipes stay clean.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vx::mkdb {

class ProgressBar {
public:
    // wanted false (--quiet) draws nothing, terminal or not.
    explicit ProgressBar(bool wanted = true);
    ~ProgressBar() { clear(); }

    // total 0: unknown, only the count is shown (or, with done 0 too, only
    // the stage).
    void show(const char* stage, std::uint64_t done, std::uint64_t total);
    // Removes the bar so that the next output starts on a clean line.
    void clear();

private:
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace vx::mkdb
