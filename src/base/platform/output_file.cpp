#include "base/platform/output_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "base/platform/command_lookup.h"
#include "base/platform/devices.h"
#include "base/platform/drives.h"
#include "base/platform/files.h"

extern char** environ;

namespace vx::platform {
namespace {

std::string errnoText(int error) { return std::strerror(error); }

// Opening a serial port or printer without a carrier can block; the port is
// opened without waiting and then written as usual.
int openForWriting(const std::string& path, int flags) {
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0) ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

// The first line of what a command wrote about itself, cut at its end.
std::string firstLine(int descriptor) {
    char text[256];
    ssize_t n = ::pread(descriptor, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string line(text, static_cast<std::size_t>(n));
    line = line.substr(0, line.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::open(std::string_view dosName, OutputMode mode, std::string& reason) {
    reason.clear();
    std::unique_ptr<OutputFile> file(new OutputFile);
    bool opened;
    if (dosName.find_first_not_of(' ') == std::string_view::npos) {
        reason = "No file name given";
        opened = false;
    } else if (std::optional<DeviceTarget> device = deviceTarget(dosName)) {
        opened = device->isPipe ? file->openCommand(device->path, reason)
                                : file->openDevice(device->path, device->mapped, reason);
    } else if (std::optional<std::string> host = hostPath(dosName)) {
        opened = file->openFile(*host, mode, reason);
    } else {
        reason = "No such drive";
        opened = false;
    }
    if (!opened) return nullptr;
    return file;
}

// A printer port that is not there must not turn up as a new plain file in
// /dev: only a file the user named for the device may be created.
bool OutputFile::openDevice(const std::string& hostPath, bool mayCreate, std::string& reason) {
    return openInPlace(hostPath, O_TRUNC | (mayCreate ? O_CREAT : 0), reason);
}

bool OutputFile::openInPlace(const std::string& hostPath, int flags, std::string& reason) {
    descriptor_ = openForWriting(hostPath, flags);
    if (descriptor_ < 0) reason = errnoText(errno);
    return descriptor_ >= 0;
}

bool OutputFile::openFile(const std::string& hostPath, OutputMode mode, std::string& reason) {
    if (mode == OutputMode::Append) return openInPlace(hostPath, O_APPEND | O_CREAT, reason);
    std::string target = replacementTarget(hostPath);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        reason = errnoText(EISDIR);
        return false;
    }
    // A FIFO or a device node named as a file is written, never replaced.
    if (exists && !S_ISREG(existing.st_mode)) return openInPlace(target, O_TRUNC, reason);
    descriptor_ = createTemporaryBeside(target, temporaryPath_);
    if (descriptor_ >= 0) {
        targetPath_ = target;
        return true;
    }
    // A file the user may write in a directory where no new file can be
    // made is still written, in place: as it would be without the safety.
    const int error = errno;
    if (exists && (error == EACCES || error == EPERM) && ::access(target.c_str(), W_OK) == 0)
        return openInPlace(target, O_TRUNC, reason);
    reason = errnoText(error);
    return false;
}

bool OutputFile::openCommand(const std::string& command, std::string& reason) {
    commandName_ = commandName(command);
    if (!commandExists(command)) {
        reason = commandName_.empty() ? "No command given" : "Command not found: " + commandName_;
        return false;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        reason = errnoText(errno);
        return false;
    }
    // What the command says goes to a scratch file, never to the screen;
    // its first line explains a failure.
    commandOutput_ = ::memfd_create("vorlaxen-command-output", MFD_CLOEXEC);
    // A command that ends early must give a write error, not end the program.
    std::signal(SIGPIPE, SIG_IGN);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    if (commandOutput_ >= 0) {
        posix_spawn_file_actions_adddup2(&actions, commandOutput_, 1);
        posix_spawn_file_actions_adddup2(&actions, commandOutput_, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    char shell[] = "sh";
    char option[] = "-c";
    std::string line = command;
    char* arguments[] = {shell, option, line.data(), nullptr};
    const int error = posix_spawn(&command_, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (error != 0) {
        command_ = -1;
        ::close(ends[1]);
        reason = errnoText(error);
        return false;
    }
    descriptor_ = ends[1];
    return true;
}

OutputFile::~OutputFile() {
    closeDescriptor();
    if (command_ > 0) waitForCommand();
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    if (commandOutput_ >= 0) ::close(commandOutput_);
}

void OutputFile::fail(std::string reason) {
    if (reason_.empty()) reason_ = reason.empty() ? std::string("Unknown error") : std::move(reason);
}

void OutputFile::failFromErrno() { fail(errnoText(errno)); }

std::size_t OutputFile::write(const char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (!failed() && done < count) {
        ssize_t n = ::write(descriptor_, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failFromErrno();
        } else if (n == 0) {
            fail(errnoText(EIO));
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    return done;
}

bool OutputFile::closeDescriptor() {
    if (descriptor_ < 0) return true;
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    return result == 0 || errno == EINTR;
}

std::string OutputFile::commandReport(int status) {
    std::string said = commandOutput_ >= 0 ? firstLine(commandOutput_) : std::string();
    if (!said.empty()) return said;
    if (WIFSIGNALED(status)) return commandName_ + " ended by signal " + std::to_string(WTERMSIG(status));
    return commandName_ + " failed with status " + std::to_string(WEXITSTATUS(status));
}

// Waits for the command of a pipe; false when it did not end well.
bool OutputFile::waitForCommand() {
    int status = 0;
    pid_t ended;
    do {
        ended = ::waitpid(command_, &status, 0);
    } while (ended < 0 && errno == EINTR);
    command_ = -1;
    if (ended < 0) {
        failFromErrno();
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    // The command's own report tells more than the broken pipe it left.
    if (reason_ == errnoText(EPIPE)) reason_.clear();
    fail(commandReport(status));
    return false;
}

bool OutputFile::finish() {
    if (!temporaryPath_.empty() && !failed() && ::fsync(descriptor_) != 0) failFromErrno();
    if (!closeDescriptor()) failFromErrno();
    if (command_ > 0) waitForCommand();
    if (!temporaryPath_.empty()) {
        if (!failed() && ::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) failFromErrno();
        if (failed()) ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
    return !failed();
}

}  // namespace vx::platform
