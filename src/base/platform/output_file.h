// A file or device that printed and exported listings go to, named as the
// user names it: a DOS path, or a device name (LPT1..LPT3, COM1..COM4, NUL)
// that reaches its host path or its "|command". Every failure says why, in
// the system's words, so the user learns what went wrong.
//
// Replacing an existing file writes a temporary file beside it and renames it
// over the old one only when everything was written, so a run that fails
// leaves the old file whole. Appending and devices are written in place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/memory.h"

namespace vx::platform {

enum class OutputMode : std::uint8_t {
    Replace,  // created, or replaced when it exists
    Append,   // created, or written at its end when it exists
};

class OutputFile : public Budgeted {
public:
    // Null, with the reason set, when the name cannot be opened. A device is
    // opened in place whatever the mode, as a printer port would be.
    static std::unique_ptr<OutputFile> open(std::string_view dosName, OutputMode mode, std::string& reason);
    // A file that was not finished is abandoned: a replacement is removed
    // (the old file stays), a command is waited for.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes all the bytes, or as many as the destination takes before it
    // fails; gives that number. After a failure nothing more is written.
    std::size_t write(const char* bytes, std::size_t count);
    // Makes the output final: stored on disk and renamed over the old file,
    // or closed and the command's exit status checked. False when any write
    // or this failed; a failed replacement is removed.
    bool finish();

    bool failed() const { return !reason_.empty(); }
    // Why it failed; empty while it has not.
    const std::string& reason() const { return reason_; }

private:
    OutputFile() = default;

    bool openDevice(const std::string& hostPath, bool mayCreate, std::string& reason);
    bool openCommand(const std::string& command, std::string& reason);
    bool openFile(const std::string& hostPath, OutputMode mode, std::string& reason);
    // flags: how the file is opened besides for writing (O_TRUNC, O_APPEND,
    // O_CREAT).
    bool openInPlace(const std::string& hostPath, int flags, std::string& reason);
    void fail(std::string reason);
    void failFromErrno();
    bool closeDescriptor();
    bool waitForCommand();
    std::string commandReport(int status);

    int descriptor_ = -1;
    std::string temporaryPath_;  // a replacement being written
    std::string targetPath_;     // what the replacement is renamed to
    pid_t command_ = -1;         // the command of a pipe
    std::string commandName_;
    int commandOutput_ = -1;  // where the command's own messages are kept
    std::string reason_;
};

}  // namespace vx::platform
