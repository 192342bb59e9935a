#include "tools/mkdb/output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "search/database/generation_names.h"
#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

namespace {

// The lock file's path for the signal handler, complete before the flag
// that makes it visible.
constexpr std::size_t kMaxPath = 4096;
char heldLockPath[kMaxPath];
volatile std::sig_atomic_t lockHeld = 0;

bool sameFile(int descriptor, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(descriptor, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

OutputLock::OutputLock(const std::string& directory, const std::string& baseName)
    : path_(directory + "/" + generations::lockFile(baseName)) {
    // The build that holds the lock removes its file when it is done. A
    // build that opened the file just before that, and so locks a file no
    // longer there, tries again with the file of that name now.
    for (;;) {
        descriptor_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor_ < 0) {
            fail("cannot create a work directory in " + directory + ": " + std::strerror(errno));
        }
        if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                ::close(descriptor_);
                fail("another build is writing " + directory + "/" + baseName +
                     "; nothing written (try again when it has finished)");
            }
            // A file system without locks: builds there are not kept apart,
            // as before locks were taken.
            break;
        }
        if (sameFile(descriptor_, path_)) break;
        ::close(descriptor_);
    }
    lockHeld = 0;
    const std::size_t n = std::min(path_.size(), kMaxPath - 1);
    std::memcpy(heldLockPath, path_.data(), n);
    heldLockPath[n] = '\0';
    lockHeld = 1;
}

OutputLock::~OutputLock() {
    // Removed while still held, so that no other build can hold this file
    // meanwhile (see the constructor).
    lockHeld = 0;
    ::unlink(path_.c_str());
    ::close(descriptor_);
}

void OutputLock::removeHeldLockFile() noexcept {
    if (lockHeld != 0) ::unlink(heldLockPath);
}

}  // namespace vx::mkdb
