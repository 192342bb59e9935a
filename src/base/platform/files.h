// Low-level binary files on the host: positioned transfers that report the
// count moved, and failures as results, never as prompts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/platform/clock.h"

namespace vx::platform {

enum class FileAccess : std::uint8_t {
    Read,         // read only
    ReadWrite,    // read and write, created when missing
    CreateEmpty,  // read and write, created or emptied
};

// The host file descriptor, or -1.
int openFile(const std::string& hostPath, FileAccess access);
void closeFile(int descriptor);
std::uint32_t readFileAt(int descriptor, void* destination, std::uint32_t at, std::uint32_t count);
std::uint32_t writeFileAt(int descriptor, const void* source, std::uint32_t at, std::uint32_t count);
std::uint32_t fileLength(int descriptor);

// The local date on which the file was last modified.
std::optional<CalendarDate> modificationDate(const std::string& hostPath);

// The path a replacement of the file is written to: the real file behind
// any symbolic link, so the link stays a link.
std::string replacementTarget(const std::string& hostPath);

// A fresh temporary file in the directory of target, open for writing, with
// the permissions target has (or those of a file the user creates). Gives its
// descriptor and sets temporaryPath; -1 with errno set when it cannot be made.
int createTemporaryBeside(const std::string& target, std::string& temporaryPath);

// Replaces the file with the bytes so that the old contents stay whole until
// the new ones are safely stored: a temporary file beside it, then a rename.
bool replaceFile(const std::string& hostPath, std::span<const unsigned char> bytes);

}  // namespace vx::platform
