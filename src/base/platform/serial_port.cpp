#include "base/platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/platform/devices.h"

namespace vx::platform {
namespace {

void setLine(termios& settings) {
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B1200);
    ::cfsetospeed(&settings, B1200);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL: the carrier line must not hold up writing while dialling.
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
}

}  // namespace

std::unique_ptr<SerialPort> SerialPort::open(std::string_view deviceName, std::string& reason) {
    std::optional<DeviceTarget> device = deviceTarget(deviceName);
    if (!device) {
        reason = "No such port: " + std::string(deviceName);
        return nullptr;
    }
    if (device->isPipe) {
        reason = device->canonicalName + " is a command, not a port";
        return nullptr;
    }
    std::unique_ptr<SerialPort> port(new SerialPort);
    // Without O_NONBLOCK, opening a port whose carrier is down waits for it.
    do {
        port->descriptor_ = ::open(device->path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (port->descriptor_ < 0 && errno == EINTR);
    if (port->descriptor_ < 0) {
        // The host's name of the port is what the user must put right.
        reason = device->canonicalName + " (" + device->path + "): " + std::strerror(errno);
        return nullptr;
    }
    termios settings{};
    if (::tcgetattr(port->descriptor_, &settings) == 0) {
        port->oldSettings_ = settings;
        setLine(settings);
        if (::tcsetattr(port->descriptor_, TCSANOW, &settings) != 0) {
            reason = device->canonicalName + ": " + std::strerror(errno);
            return nullptr;
        }
        port->restoreSettings_ = true;
    } else if (errno != ENOTTY) {
        reason = device->canonicalName + ": " + std::strerror(errno);
        return nullptr;
    }
    ::fcntl(port->descriptor_, F_SETFL, ::fcntl(port->descriptor_, F_GETFL) & ~O_NONBLOCK);
    return port;
}

SerialPort::~SerialPort() {
    if (descriptor_ < 0) return;
    if (restoreSettings_) {
        // A real port still shifting out the last bytes must finish them at
        // the speed they were sent at. A pseudo-terminal is not waited for:
        // nothing may be reading its other side.
        int lines = 0;
        if (::ioctl(descriptor_, TIOCMGET, &lines) == 0) ::tcdrain(descriptor_);
        ::tcsetattr(descriptor_, TCSANOW, &oldSettings_);
    }
    ::close(descriptor_);
}

bool SerialPort::clearToSend() {
    int lines = 0;
    if (::ioctl(descriptor_, TIOCMGET, &lines) == 0 && (lines & TIOCM_CTS) == 0) return false;
    pollfd room{descriptor_, POLLOUT, 0};
    return ::poll(&room, 1, 0) == 1 && (room.revents & POLLOUT) != 0;
}

bool SerialPort::send(char byte) {
    for (;;) {
        ssize_t n = ::write(descriptor_, &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        reason_ = n < 0 ? std::strerror(errno) : std::strerror(EIO);
        return false;
    }
}

}  // namespace vx::platform
