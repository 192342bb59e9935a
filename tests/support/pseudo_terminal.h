// A pseudo-terminal pair opened by a test: the program opens the far end as
// its serial port, the test reads what arrives at the near end. The test
// keeps the far end open too, so the pair outlives the program's use of it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace vx::test {

class PseudoTerminal {
public:
    PseudoTerminal() {
        near_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (near_ < 0 || grantpt(near_) != 0 || unlockpt(near_) != 0) return;
        const char* name = ptsname(near_);
        if (name == nullptr) return;
        farName_ = name;
        far_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~PseudoTerminal() {
        if (far_ >= 0) ::close(far_);
        if (near_ >= 0) ::close(near_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return near_ >= 0 && far_ >= 0; }
    // The device path the program opens.
    const std::string& farName() const { return farName_; }
    int farDescriptor() const { return far_; }

    // What has arrived: waits up to two seconds for the expected number of
    // bytes (the kernel passes them on after a short delay), then takes
    // whatever else comes within a few milliseconds.
    std::string received(std::size_t expected = 0) {
        std::string bytes;
        for (;;) {
            pollfd ready{near_, POLLIN, 0};
            const int wait = bytes.size() < expected ? 2000 : 20;
            if (::poll(&ready, 1, wait) != 1 || (ready.revents & POLLIN) == 0) return bytes;
            char buffer[512];
            ssize_t n = ::read(near_, buffer, sizeof buffer);
            if (n <= 0) return bytes;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int near_ = -1;
    int far_ = -1;
    std::string farName_;
};

}  // namespace vx::test
