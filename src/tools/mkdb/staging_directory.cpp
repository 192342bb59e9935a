#include "tools/mkdb/staging_directory.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "search/database/generation_names.h"
#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/generation_switch.h"
#include "tools/mkdb/output_lock.h"

namespace vx::mkdb {

namespace {

// A build stopped by Ctrl-C, a hang-up or a kill must not leave its work
// directory behind (it can hold hundreds of megabytes). The handler may only
// use plain memory and system calls, so the paths to remove are kept here
// as fixed arrays, each complete before the count that makes it visible.
// The files' names are kept without their directory, which is renamed
// when the build becomes a generation of the database.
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

// directory/name, into a buffer of 2 * kMaxPath characters.
void stagedFileName(const char* directory, const char* file, char* name) {
    const std::size_t n = std::strlen(directory);
    std::memcpy(name, directory, n);
    name[n] = '/';
    std::memcpy(name + n + 1, file, std::strlen(file) + 1);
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
        char name[2 * kMaxPath];
        for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
            for (int i = 0; i < stagedFileCount; ++i) {
                stagedFileName(stagedDirectory, stagedFiles[i], name);
                ::unlink(name);
            }
            removeScratch(stagedDirectory, scratchFileCount);
            if (::rmdir(stagedDirectory) == 0 || errno != ENOTEMPTY) {
                break;
            }
        }
    }
    OutputLock::removeHeldLockFile();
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

// The stop signals wait while this lives: for the moments in which one
// would end the build between two steps that belong together.
class StopSignalsWait {
public:
    StopSignalsWait() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int signal : kStopSignals) sigaddset(&stops, signal);
        ::sigprocmask(SIG_BLOCK, &stops, &previous_);
    }
    ~StopSignalsWait() { letThrough(); }
    StopSignalsWait(const StopSignalsWait&) = delete;
    StopSignalsWait& operator=(const StopSignalsWait&) = delete;

    void letThrough() {
        if (waiting_) ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
        waiting_ = false;
    }

    // True when a stop signal came meanwhile and is waiting.
    static bool stopWaiting() {
        sigset_t pending;
        if (::sigpending(&pending) != 0) return false;
        for (int signal : kStopSignals) {
            if (sigismember(&pending, signal) == 1) return true;
        }
        return false;
    }

private:
    sigset_t previous_;
    bool waiting_ = true;
};

}  // namespace

StagingDirectory::StagingDirectory(const std::string& outputBase) {
    const std::size_t slash = outputBase.rfind('/');
    directory_ = slash == std::string::npos ? "." : outputBase.substr(0, slash == 0 ? 1 : slash);
    baseName_ = slash == std::string::npos ? outputBase : outputBase.substr(slash + 1);
    if (baseName_.empty()) {
        fail("the output base '" + outputBase + "' names no file");
    }
    std::string pattern = directory_ + "/" + generations::workDirectoryPrefix(baseName_) + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // The stop signals wait while the lock is taken and the directory is
    // made and noted: one that came in between would end the build and
    // leave them behind.
    StopSignalsWait wait;
    catchStopSignals();
    // One build at a time, told at once; the one that holds the lock
    // removes what dead builds left.
    lock_ = std::make_unique<OutputLock>(directory_, baseName_);
    // Until the build sets its own: a failure here lets go of the lock.
    setFailureCleanup([this] { lock_.reset(); });
    switch_ = std::make_unique<GenerationSwitch>(directory_, baseName_);
    switch_->tidy();
    if (::mkdtemp(buffer.data()) == nullptr) {
        fail("cannot create a work directory in " + directory_ + ": " + std::strerror(errno));
    }
    staging_ = buffer.data();
    removeOnSignal = 0;
    copyPath(stagedDirectory, staging_);
    stagedFileCount = 0;
    scratchFileCount = 0;
    removeOnSignal = 1;
    setFailureCleanup(nullptr);
}

StagingDirectory::~StagingDirectory() { discard(); }

std::string StagingDirectory::path(const std::string& extension) {
    extensions_.push_back(extension);
    const std::string name = baseName_ + extension;
    if (stagedFileCount < kMaxStagedFiles && name.size() < kMaxPath) {
        copyPath(stagedFiles[stagedFileCount], name);
        stagedFileCount = stagedFileCount + 1;
    }
    return staging_ + "/" + name;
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
    // What would make the switch fail half way is looked for first.
    for (const std::string& extension : extensions_) {
        const std::string to = directory_ + "/" + baseName_ + extension;
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            fail("cannot replace " + to + ": it is a directory; nothing written");
        }
    }
    removeScratchFiles();
    // Stop signals wait from here: a build stopped before the switch is
    // undone below, and one stopped after it has its database in place.
    // A kill cannot wait, and needs no undoing (see generation_switch.h).
    StopSignalsWait wait;
    staging_ = switch_->adopt(staging_, extensions_);
    copyPath(stagedDirectory, staging_);
    switch_->linkMissingNames(extensions_);
    if (StopSignalsWait::stopWaiting()) {
        // Undone now; the signal then ends the program when it is let through.
        discard();
        wait.letThrough();
        fail("stopped; nothing written");
    }
    switch_->makeCurrent(extensions_);
    removeOnSignal = 0;
    staging_.clear();
    switch_->finish(extensions_);
    extensions_.clear();
    lock_.reset();
}

void StagingDirectory::discard() {
    if (staging_.empty()) {
        lock_.reset();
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
    if (switch_) switch_->removeMadeLinks();
    extensions_.clear();
    removeOnSignal = 0;
    staging_.clear();
    lock_.reset();
}

}  // namespace vx::mkdb
