#include "base/platform/text_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>

#include "base/platform/devices.h"
#include "base/platform/drives.h"

namespace vx::platform {
namespace {

// The files that are pipes, which must be closed with pclose.
std::set<std::FILE*>& pipes() {
    static std::set<std::FILE*> open;
    return open;
}

std::string withoutTextFlag(const char* mode) {
    std::string result;
    for (const char* c = mode; *c != '\0'; ++c)
        if (*c != 't') result += *c;
    return result;
}

bool isExecutable(const std::string& path) {
    struct stat status{};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A pipe whose command is not there is an open failure, as a missing device
// node is: look the command's first word up the way the shell would.
bool commandExists(const std::string& command) {
    std::size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    std::size_t end = command.find_first_of(" \t", start);
    std::string word = command.substr(start, end == std::string::npos ? std::string::npos : end - start);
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

}  // namespace

std::FILE* openTextFile(std::string_view dosName, const char* mode) {
    std::string hostMode = withoutTextFlag(mode);
    if (std::optional<DeviceTarget> device = deviceTarget(dosName)) {
        if (!device->isPipe) return std::fopen(device->path.c_str(), hostMode.c_str());
        // A pipe only takes bytes; reading from a printer port is not offered.
        if (hostMode.find('r') != std::string::npos) return nullptr;
        if (!commandExists(device->path)) return nullptr;
        // A command that ends early must give a write error, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        std::fflush(nullptr);
        std::FILE* pipe = popen(device->path.c_str(), "w");
        if (pipe != nullptr) pipes().insert(pipe);
        return pipe;
    }
    std::optional<std::string> host = hostPath(dosName);
    if (!host) return nullptr;
    return std::fopen(host->c_str(), hostMode.c_str());
}

int closeTextFile(std::FILE* file) {
    if (file == nullptr) return -1;
    if (pipes().erase(file) > 0) return pclose(file) == 0 ? 0 : -1;
    return std::fclose(file);
}

}  // namespace vx::platform
