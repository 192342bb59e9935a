#include "base/platform/key_pause.h"

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace vx::platform {

void pauseUntilKey(int milliseconds) {
    const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    termios original{};
    if (fd < 0 || ::tcgetattr(fd, &original) != 0) {
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    // A key arrives without Enter and is not echoed.
    termios keys = original;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &keys);
    pollfd terminal{fd, POLLIN, 0};
    if (::poll(&terminal, 1, milliseconds) > 0 && (terminal.revents & POLLIN)) {
        // The whole key (an escape sequence comes in one read), and any
        // bytes of it still on their way.
        ::tcflush(fd, TCIFLUSH);
    }
    ::tcsetattr(fd, TCSANOW, &original);
    ::close(fd);
}

}  // namespace vx::platform
