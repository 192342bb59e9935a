#include "tools/mkdb/staging_directory.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

namespace {

// A build stopped by Ctrl-C, a hang-up or a kill must not leave its work
// directory behind (it can hold hundreds of megabytes). The handler may only
// use plain memory and system calls, so the paths to remove are kept here
// as fixed arrays, each complete before the count that makes it visible.
constexpr int kMaxStagedFiles = 32;
constexpr std::size_t kMaxPath = 4096;
char stagedDirectory[kMaxPath];
char stagedFiles[kMaxStagedFiles][kMaxPath];
volatile std::sig_atomic_t stagedFileCount = 0;
// Scratch files are many and numbered, so the handler makes their names.
volatile std::sig_atomic_t scratchFileCount = 0;
volatile std::sig_atomic_t removeOnSignal = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// directory/run-N, into a buffer of kMaxPath + 16 characters.
void scratchName(const char* directory, int number, char* name) {
    std::size_t n = std::strlen(directory);
    std::memcpy(name, directory, n);
    std::memcpy(name + n, "/run-", 5);
    n += 5;
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0) {
        name[n++] = digits[--count];
    }
    name[n] = '\0';
}

void removeScratch(const char* directory, int count) {
    char name[kMaxPath + 16];
    for (int i = 0; i < count; ++i) {
        scratchName(directory, i, name);
        ::unlink(name);
    }
}

// Other threads of the build may make files while the directory is being
// emptied (every file is noted before it is made), so it is emptied again
// until it can be removed; once it is gone no file can be made in it.
constexpr int kRemoveAttempts = 100;

extern "C" void removeStagedFilesAndStop(int signal) {
    if (removeOnSignal != 0) {
        for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
            for (int i = 0; i < stagedFileCount; ++i) {
                ::unlink(stagedFiles[i]);
            }
            removeScratch(stagedDirectory, scratchFileCount);
            if (::rmdir(stagedDirectory) == 0 || errno != ENOTEMPTY) {
                break;
            }
        }
    }
    // End by the signal itself, so that the caller sees how the program ended.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

void catchStopSignals() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (int signal : kStopSignals) {
        struct sigaction previous {};
        // A signal ignored by whoever started the build (nohup, a background
        // job) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = removeStagedFilesAndStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    // A file grown past the size limit (ulimit -f) would end the build by
    // SIGXFSZ, leaving its work directory behind; ignored, the write fails
    // with EFBIG and the build reports it and cleans up like any other
    // failed write.
    std::signal(SIGXFSZ, SIG_IGN);
}

void copyPath(char* to, const std::string& from) {
    const std::size_t n = std::min(from.size(), kMaxPath - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

}  // namespace

StagingDirectory::StagingDirectory(const std::string& outputBase) {
    const std::size_t slash = outputBase.rfind('/');
    directory_ = slash == std::string::npos ? "." : outputBase.substr(0, slash == 0 ? 1 : slash);
    baseName_ = slash == std::string::npos ? outputBase : outputBase.substr(slash + 1);
    if (baseName_.empty()) {
        fail("the output base '" + outputBase + "' names no file");
    }
    std::string pattern = directory_ + "/." + baseName_ + ".mkdb-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // The stop signals wait while the directory is made and noted: one that
    // came in between would end the build and leave the directory behind.
    sigset_t stops;
    sigset_t previous;
    sigemptyset(&stops);
    for (int signal : kStopSignals) sigaddset(&stops, signal);
    ::sigprocmask(SIG_BLOCK, &stops, &previous);
    if (::mkdtemp(buffer.data()) == nullptr) {
        const int error = errno;
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        fail("cannot create a work directory in " + directory_ + ": " + std::strerror(error));
    }
    staging_ = buffer.data();
    removeOnSignal = 0;
    copyPath(stagedDirectory, staging_);
    stagedFileCount = 0;
    scratchFileCount = 0;
    removeOnSignal = 1;
    catchStopSignals();
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

StagingDirectory::~StagingDirectory() { discard(); }

std::string StagingDirectory::path(const std::string& extension) {
    extensions_.push_back(extension);
    std::string path = staging_ + "/" + baseName_ + extension;
    if (stagedFileCount < kMaxStagedFiles && path.size() < kMaxPath) {
        copyPath(stagedFiles[stagedFileCount], path);
        stagedFileCount = stagedFileCount + 1;
    }
    return path;
}

std::string StagingDirectory::scratchPath() {
    const std::lock_guard<std::mutex> lock(scratchLock_);
    std::string name = staging_ + "/run-" + std::to_string(scratchFiles_);
    // Counted before it exists, so that a signal while it is being made
    // still finds it.
    ++scratchFiles_;
    scratchFileCount = scratchFiles_;
    return name;
}

void StagingDirectory::removeScratchFile(const std::string& path) { ::unlink(path.c_str()); }

void StagingDirectory::removeScratchFiles() {
    // The names stay counted: a thread that was handed one may make its
    // file only after this, and a failed build empties the directory again
    // until it is gone.
    const std::lock_guard<std::mutex> lock(scratchLock_);
    for (int i = 0; i < scratchFiles_; ++i) {
        ::unlink((staging_ + "/run-" + std::to_string(i)).c_str());
    }
}

void StagingDirectory::commit() {
    // A move that fails halfway would leave some new files beside the old
    // ones, so what would make a move fail is looked for first.
    for (const std::string& extension : extensions_) {
        const std::string to = directory_ + "/" + baseName_ + extension;
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            fail("cannot replace " + to + ": it is a directory; nothing written");
        }
    }
    for (const std::string& extension : extensions_) {
        const std::string from = staging_ + "/" + baseName_ + extension;
        const std::string to = directory_ + "/" + baseName_ + extension;
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            fail("cannot move " + from + " to " + to + ": " + std::strerror(errno));
        }
    }
    extensions_.clear();
    removeScratchFiles();
    ::rmdir(staging_.c_str());
    removeOnSignal = 0;
    staging_.clear();
}

void StagingDirectory::discard() {
    if (staging_.empty()) {
        return;
    }
    // A build that fails on one thread may still be making files on others.
    for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
        removeScratchFiles();
        for (const std::string& extension : extensions_) {
            std::remove((staging_ + "/" + baseName_ + extension).c_str());
        }
        if (::rmdir(staging_.c_str()) == 0 || errno != ENOTEMPTY) {
            break;
        }
    }
    extensions_.clear();
    removeOnSignal = 0;
    staging_.clear();
}

}  // namespace vx::mkdb
