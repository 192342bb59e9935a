// A library put in front of a program with LD_PRELOAD that makes one of its
// writes to a regular file fail, as a full disk (ENOSPC) or a failing device
// (EIO) would. Every call that can report such a failure counts as a write:
// write, fsync, and stdio's fwrite, fflush and fclose.
//
//   VX_WRITE_FAULT_AT=N       the N-th write (from 1) fails; unset: none does
//   VX_WRITE_FAULT_ERRNO=E    the error it fails with (default ENOSPC)
//   VX_WRITE_COUNT_FILE=PATH  the number of writes made is written there at exit
//
// Writes to terminals, pipes and the null device do not count: the program's
// messages must get through. Neither does closing a file read from.
//
// A second count, of the steps that put finished files in place (rename,
// symbolic link, fsync of any file or directory), stands for a failing
// step or a build killed at that moment:
//
//   VX_STEP_FAULT_AT=N        the N-th step fails; unset: none does
//   VX_STEP_FAULT=E           with error E (default EIO); or "kill": the
//                             program is killed (SIGKILL) instead of making
//                             it; or "term": SIGTERM is sent to the program
//                             and the step made
//   VX_STEP_ONLY=CALL         only calls of that name count ("symlink")
//   VX_STEP_COUNT_FILE=PATH   the number of steps made is written there at exit
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Programs that write from several threads count each write once.
std::atomic<long> writesMade{0};

// A regular file open for writing: closing an input does not count.
bool regularFileBeingWritten(int fd) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

long faultAt() {
    static const long at = [] {
        const char* text = std::getenv("VX_WRITE_FAULT_AT");
        return text ? std::atol(text) : 0L;
    }();
    return at;
}

int faultErrno() {
    const char* text = std::getenv("VX_WRITE_FAULT_ERRNO");
    return text ? std::atoi(text) : ENOSPC;
}

// Counts one write to fd; true when this one is to fail (errno is then set).
bool failsNow(int fd) {
    if (!regularFileBeingWritten(fd)) return false;
    if (++writesMade != faultAt()) return false;
    errno = faultErrno();
    return true;
}

std::atomic<long> stepsMade{0};

long stepFaultAt() {
    static const long at = [] {
        const char* text = std::getenv("VX_STEP_FAULT_AT");
        return text ? std::atol(text) : 0L;
    }();
    return at;
}

// Counts one step; true when this one is to fail (errno is then set). A
// step that is to be killed does not return.
bool stepFailsNow(const char* call) {
    const char* only = std::getenv("VX_STEP_ONLY");
    if (only != nullptr && std::strcmp(only, call) != 0) return false;
    if (++stepsMade != stepFaultAt()) return false;
    const char* fault = std::getenv("VX_STEP_FAULT");
    if (fault != nullptr && std::strcmp(fault, "kill") == 0) ::kill(::getpid(), SIGKILL);
    if (fault != nullptr && std::strcmp(fault, "term") == 0) {
        ::kill(::getpid(), SIGTERM);
        return false;
    }
    errno = fault != nullptr ? std::atoi(fault) : EIO;
    return true;
}

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void writeCount(const char* variable, long count) {
    if (const char* path = std::getenv(variable)) {
        if (std::FILE* out = next<std::FILE* (*)(const char*, const char*)>("fopen")(path, "w")) {
            std::fprintf(out, "%ld\n", count);
            next<int (*)(std::FILE*)>("fclose")(out);
        }
    }
}

struct CountAtExit {
    ~CountAtExit() {
        writeCount("VX_WRITE_COUNT_FILE", writesMade.load());
        writeCount("VX_STEP_COUNT_FILE", stepsMade.load());
    }
} countAtExit;

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (failsNow(fd)) return -1;
    return real(fd, data, size);
}

// What is tried here is that each flush is made and its failure handled;
// the disk is not, and a real flush costs the tests milliseconds a time.
int fsync(int fd) {
    if (failsNow(fd) || stepFailsNow("fsync")) return -1;
    return 0;
}

int fdatasync(int fd) {
    if (failsNow(fd) || stepFailsNow("fdatasync")) return -1;
    return 0;
}

int rename(const char* from, const char* to) {
    static auto real = next<int (*)(const char*, const char*)>("rename");
    if (stepFailsNow("rename")) return -1;
    return real(from, to);
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    if (stepFailsNow("renameat")) return -1;
    return real(fromDirectory, from, toDirectory, to);
}

int symlink(const char* target, const char* path) {
    static auto real = next<int (*)(const char*, const char*)>("symlink");
    if (stepFailsNow("symlink")) return -1;
    return real(target, path);
}

int symlinkat(const char* target, int directory, const char* path) {
    static auto real = next<int (*)(const char*, int, const char*)>("symlinkat");
    if (stepFailsNow("symlinkat")) return -1;
    return real(target, directory, path);
}

size_t fwrite(const void* data, size_t size, size_t count, std::FILE* file) {
    static auto real = next<size_t (*)(const void*, size_t, size_t, std::FILE*)>("fwrite");
    if (failsNow(::fileno(file))) return 0;
    return real(data, size, count, file);
}

int fflush(std::FILE* file) {
    static auto real = next<int (*)(std::FILE*)>("fflush");
    if (file != nullptr && failsNow(::fileno(file))) return EOF;
    return real(file);
}

// The file is closed either way, as a real failure at close leaves it.
int fclose(std::FILE* file) {
    static auto real = next<int (*)(std::FILE*)>("fclose");
    const bool fails = failsNow(::fileno(file));
    const int error = errno;
    const int result = real(file);
    if (!fails) return result;
    errno = error;
    return EOF;
}

}  // extern "C"
