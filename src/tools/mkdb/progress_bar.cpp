#include "tools/mkdb/progress_bar.h"

#include <cstdio>
#include <unistd.h>

namespace vx::mkdb {

namespace {
constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}  // namespace

ProgressBar::ProgressBar(bool wanted) : enabled_(wanted && ::isatty(STDERR_FILENO) == 1) {}

void ProgressBar::show(const char* stage, std::uint64_t done, std::uint64_t total) {
    if (!enabled_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDraw_ < kRedrawEvery && done != total) {
        return;
    }
    lastDraw_ = now;
    drawn_ = true;
    if (total == 0 && done == 0) {
        std::fprintf(stderr, "\r%-20s ...\033[K", stage);
    } else if (total == 0) {
        std::fprintf(stderr, "\r%-20s %12llu\033[K", stage, static_cast<unsigned long long>(done));
    } else {
        const int filled = static_cast<int>(done >= total ? kBarWidth : done * kBarWidth / total);
        char bar[kBarWidth + 1];
        for (int i = 0; i < kBarWidth; ++i) {
            bar[i] = i < filled ? '#' : '.';
        }
        bar[kBarWidth] = '\0';
        std::fprintf(stderr, "\r%-20s [%s] %3d%%\033[K", stage, bar,
                     static_cast<int>(done >= total ? 100 : done * 100 / total));
    }
    std::fflush(stderr);
}

void ProgressBar::clear() {
    if (drawn_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        drawn_ = false;
    }
}

}  // namespace vx::mkdb
