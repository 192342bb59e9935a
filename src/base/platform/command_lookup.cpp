#include "base/platform/command_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vx::platform {
namespace {

bool isExecutable(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string commandName(const std::string& command) {
    std::size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    std::size_t end = command.find_first_of(" \t", start);
    return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool commandExists(const std::string& command) {
    std::string word = commandName(command);
    if (word.empty()) return false;
    if (word.find('/') != std::string::npos) return isExecutable(word);
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= directories.size()) {
        std::size_t colon = directories.find(':', from);
        if (colon == std::string::npos) colon = directories.size();
        std::string candidate = colon > from ? directories.substr(from, colon - from) : std::string(".");
        candidate.append(1, '/').append(word);
        if (isExecutable(candidate)) return true;
        from = colon + 1;
    }
    return false;
}

}  // namespace vx::platform
