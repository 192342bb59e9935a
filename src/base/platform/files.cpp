#include "base/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace vx::platform {

int openFile(const std::string& hostPath, FileAccess access) {
    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR | O_CREAT; break;
    case FileAccess::CreateEmpty: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int descriptor;
    do {
        descriptor = ::open(hostPath.c_str(), flags, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

void closeFile(int descriptor) {
    if (descriptor >= 0) ::close(descriptor);
}

namespace {

// Repeats a positioned transfer until the whole count has moved, the call
// fails other than by an interruption, or it moves nothing (end of file).
template <typename Transfer>
std::uint32_t transferAt(std::uint32_t count, Transfer transfer) {
    std::uint32_t done = 0;
    while (done < count) {
        ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::uint32_t>(n);
    }
    return done;
}

}  // namespace

std::uint32_t readFileAt(int descriptor, void* destination, std::uint32_t at, std::uint32_t count) {
    auto* bytes = static_cast<unsigned char*>(destination);
    return transferAt(count, [&](std::uint32_t done) {
        return ::pread(descriptor, bytes + done, count - done, static_cast<off_t>(at) + done);
    });
}

std::uint32_t writeFileAt(int descriptor, const void* source, std::uint32_t at, std::uint32_t count) {
    const auto* bytes = static_cast<const unsigned char*>(source);
    return transferAt(count, [&](std::uint32_t done) {
        return ::pwrite(descriptor, bytes + done, count - done, static_cast<off_t>(at) + done);
    });
}

std::uint32_t fileLength(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || status.st_size < 0) return 0;
    // Stream positions are 32-bit; a larger file is seen up to that limit.
    if (status.st_size > 0xFFFFFFFF) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(status.st_size);
}

std::optional<CalendarDate> modificationDate(const std::string& hostPath) {
    struct stat status {};
    if (::stat(hostPath.c_str(), &status) != 0) return std::nullopt;
    std::tm local{};
    std::time_t when = status.st_mtime;
    if (localtime_r(&when, &local) == nullptr) return std::nullopt;
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string replacementTarget(const std::string& hostPath) {
    char* real = ::realpath(hostPath.c_str(), nullptr);
    if (real == nullptr) return hostPath;
    std::string target = real;
    std::free(real);
    return target;
}

int createTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    std::vector<char> temporary(target.begin(), target.end());
    const char suffix[] = ".tmpXXXXXX";
    temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);  // with its NUL
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) return -1;
    // Keep the permissions of the file being replaced; a new file gets the
    // usual ones for a file the user creates.
    struct stat existing {};
    mode_t permissions;
    if (::stat(target.c_str(), &existing) == 0) {
        permissions = existing.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        permissions = 0666 & ~mask;
    }
    if (::fchmod(descriptor, permissions) != 0) {
        int error = errno;
        ::close(descriptor);
        ::unlink(temporary.data());
        errno = error;
        return -1;
    }
    temporaryPath = temporary.data();
    return descriptor;
}

namespace {

// The new contents, written from the start of the fresh temporary file.
bool writeAll(int descriptor, std::span<const unsigned char> bytes) {
    if (bytes.size() > 0xFFFFFFFFu) return false;
    const auto count = static_cast<std::uint32_t>(bytes.size());
    return writeFileAt(descriptor, bytes.data(), 0, count) == count;
}

}  // namespace

bool replaceFile(const std::string& hostPath, std::span<const unsigned char> bytes) {
    std::string target = replacementTarget(hostPath);
    std::string temporary;
    int descriptor = createTemporaryBeside(target, temporary);
    if (descriptor < 0) return false;
    bool ok = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    ok = (::close(descriptor) == 0) && ok;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace vx::platform
