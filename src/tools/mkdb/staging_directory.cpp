#include "tools/mkdb/staging_directory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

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
    if (::mkdtemp(buffer.data()) == nullptr) {
        fail("cannot create a work directory in " + directory_ + ": " + std::strerror(errno));
    }
    staging_ = buffer.data();
}

StagingDirectory::~StagingDirectory() { discard(); }

std::string StagingDirectory::path(const std::string& extension) {
    extensions_.push_back(extension);
    return staging_ + "/" + baseName_ + extension;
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
    ::rmdir(staging_.c_str());
    staging_.clear();
}

void StagingDirectory::discard() {
    if (staging_.empty()) {
        return;
    }
    for (const std::string& extension : extensions_) {
        std::remove((staging_ + "/" + baseName_ + extension).c_str());
    }
    extensions_.clear();
    ::rmdir(staging_.c_str());
    staging_.clear();
}

}  // namespace vx::mkdb
