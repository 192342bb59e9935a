#include "base/platform/held_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace vx::platform {

std::optional<std::string> readLink(const std::string& hostPath) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(hostPath.c_str(), buffer.data(), buffer.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);  // the text may have been cut: read it again
    }
}

HeldDirectory HeldDirectory::hold(const std::string& hostPath) {
    int descriptor;
    do {
        descriptor = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return {};
    int locked;
    do {
        locked = ::flock(descriptor, LOCK_SH);
    } while (locked != 0 && errno == EINTR);
    // Without locks (some network file systems) the directory is read all
    // the same; only the guard against its removal is lost.
    return HeldDirectory(descriptor);
}

HeldDirectory::~HeldDirectory() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

HeldDirectory::HeldDirectory(HeldDirectory&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

HeldDirectory& HeldDirectory::operator=(HeldDirectory&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

}  // namespace vx::platform
