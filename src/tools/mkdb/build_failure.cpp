#include "tools/mkdb/build_failure.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace vx::mkdb {

namespace {
std::function<void()>& cleanupAction() {
    static std::function<void()> action;
    return action;
}
}  // namespace

void setFailureCleanup(std::function<void()> cleanup) { cleanupAction() = std::move(cleanup); }

void fail(const std::string& message) {
    // Several threads of one build can fail at once (the disk fills while
    // two indexes are written). The first one reports and cleans up; the
    // others wait here until the process is gone.
    static std::mutex failing;
    failing.lock();
    if (::isatty(STDERR_FILENO) == 1) {
        std::fputs("\r\033[K", stderr);  // over a progress bar
    }
    std::fprintf(stderr, "vorlaxen-mkdb: %s\n", message.c_str());
    if (auto& action = cleanupAction()) {
        auto run = std::move(action);
        action = nullptr;
        run();
    }
    std::exit(1);
}

}  // namespace vx::mkdb
