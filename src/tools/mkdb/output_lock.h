// One build at a time for each database: a build holds an exclusive lock
// on a small file beside the output (".NAME.lock") from before it reads its
// input until its files are in place or removed. The lock is the kernel's
// (flock), so it is let go however the build ends, a kill included, and a
// lock file left by a killed build stops nobody.
#pragma once

#include <string>

namespace vx::mkdb {

class OutputLock {
public:
    // Takes the lock of the database directory/baseName, or fails the
    // build at once when another build holds it.
    OutputLock(const std::string& directory, const std::string& baseName);
    // Removes the lock file and lets go.
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    // For a stop signal's handler: removes the file of the lock held now,
    // if any, with plain system calls.
    static void removeHeldLockFile() noexcept;

private:
    std::string path_;
    int descriptor_ = -1;
};

}  // namespace vx::mkdb
