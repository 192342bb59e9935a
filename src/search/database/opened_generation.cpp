#include "search/database/opened_generation.h"

#include <optional>

#include "base/platform/drives.h"
#include "search/database/generation_names.h"

namespace vx {

namespace {

// A rebuild that makes a new generation current and removes the one just
// read between the two looks of open() sends it round again; a few rounds
// settle it unless rebuilds follow each other without pause.
constexpr int kAttempts = 8;

// A link text that names a directory beside the link, and nothing else.
bool namesASibling(const std::string& target) {
    return !target.empty() && target != "." && target != ".." && target.find('/') == std::string::npos;
}

}  // namespace

OpenedGeneration OpenedGeneration::open(std::string_view basePath) {
    OpenedGeneration opened;
    opened.readBase_ = std::string(basePath);
    const std::size_t nameStart = basePath.find_last_of("\\:") + 1;  // 0 when there is neither
    const std::string_view directory = basePath.substr(0, nameStart);
    const std::string_view baseName = basePath.substr(nameStart);
    const std::optional<std::string> link =
        platform::hostPath(std::string(directory) + generations::currentLink(baseName));
    if (!link) return opened;
    opened.currentLinkHost_ = *link;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::optional<std::string> target = platform::readLink(*link);
        if (!target || !namesASibling(*target)) return opened;  // plain files
        const std::size_t slash = link->rfind('/');
        platform::HeldDirectory hold = platform::HeldDirectory::hold(link->substr(0, slash + 1) + *target);
        // Held, it is safe only if it is still the current one: a rebuild
        // removes only generations that are no longer current, and never
        // one that is held.
        if (hold.held() && platform::readLink(*link) == target) {
            opened.generation_ = *target;
            opened.hold_ = std::move(hold);
            opened.readBase_ = std::string(directory) + *target + "\\" + std::string(baseName);
            return opened;
        }
    }
    // Rebuilt again and again while it was looked at: no generation stood
    // still long enough to be held, and the open is refused.
    opened.unsettled_ = true;
    return opened;
}

bool OpenedGeneration::stillServes() const {
    if (unsettled_) return false;
    if (hasGeneration() || currentLinkHost_.empty()) return true;
    return !platform::readLink(currentLinkHost_).has_value();
}

}  // namespace vx
