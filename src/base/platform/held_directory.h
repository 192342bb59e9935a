// A directory that a reader holds with a shared lock, so that whoever
// removes such directories (the builder, tidying old generations of a
// database) leaves it alone for as long as it is held, and symbolic links
// read as text.
#pragma once

#include <optional>
#include <string>

namespace vx::platform {

// The text of the symbolic link at the host path, or nullopt when there is
// no link there (nothing, or another kind of file).
std::optional<std::string> readLink(const std::string& hostPath);

class HeldDirectory {
public:
    HeldDirectory() = default;
    // Opens the directory and takes a shared lock on it, waiting while
    // someone holds it exclusively (a remover, for the moment it takes).
    // Empty when the directory cannot be opened. On a file system without
    // locks the directory is still opened and counts as held.
    static HeldDirectory hold(const std::string& hostPath);
    ~HeldDirectory();
    HeldDirectory(HeldDirectory&& other) noexcept;
    HeldDirectory& operator=(HeldDirectory&& other) noexcept;
    HeldDirectory(const HeldDirectory&) = delete;
    HeldDirectory& operator=(const HeldDirectory&) = delete;

    bool held() const { return descriptor_ >= 0; }

private:
    explicit HeldDirectory(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace vx::platform
