#include "base/platform/text_files.h"

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>

#include "base/platform/command_lookup.h"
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
