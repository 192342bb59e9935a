#include "base/platform/process.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>
#include <vector>

#include "base/platform/drives.h"

namespace vx::platform {
namespace {

struct sigaction savedInterrupt {};
struct sigaction savedQuit {};
bool breakKeysIgnored = false;

}  // namespace

std::optional<std::string> programPath() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < buffer.size())
            return dosPathOfHost(std::string(buffer.data(), static_cast<std::size_t>(n)));
        buffer.resize(buffer.size() * 2);
    }
}

unsigned usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::FILE* redirectStandardOutputToNull() {
    std::FILE* null = std::fopen("/dev/null", "w");
    if (null == nullptr) return nullptr;
    std::fflush(stdout);
    ::dup2(::fileno(null), STDOUT_FILENO);
    return null;
}

void ignoreBreakKeys() {
    if (breakKeysIgnored) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &savedInterrupt);
    ::sigaction(SIGQUIT, &ignore, &savedQuit);
    breakKeysIgnored = true;
}

void restoreBreakKeys() {
    if (!breakKeysIgnored) return;
    ::sigaction(SIGINT, &savedInterrupt, nullptr);
    ::sigaction(SIGQUIT, &savedQuit, nullptr);
    breakKeysIgnored = false;
}

}  // namespace vx::platform
