#include "base/platform/devices.h"

#include "base/platform/environment.h"
#include "base/strings.h"

namespace vx::platform {
namespace {

std::string canonical(std::string_view name) {
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    std::string result;
    for (char c : name) result += upperAscii(c);
    return result;
}

std::optional<std::string> defaultTarget(const std::string& device) {
    if (device == "NUL") return "/dev/null";
    if (device == "LPT1") return "|lp";
    if (device == "LPT2") return "/dev/lp1";
    if (device == "LPT3") return "/dev/lp2";
    if (device.size() == 4 && device.compare(0, 3, "COM") == 0 && device[3] >= '1' && device[3] <= '4')
        return "/dev/ttyS" + std::string(1, static_cast<char>(device[3] - 1));
    return std::nullopt;
}

}  // namespace

std::optional<DeviceTarget> deviceTarget(std::string_view name) {
    std::string device = canonical(name);
    std::optional<std::string> fallback = defaultTarget(device);
    if (!fallback) return std::nullopt;
    std::string target = environmentVariable(("VORLAXEN_" + device).c_str()).value_or("");
    const bool mapped = !target.empty();
    if (!mapped) target = *fallback;
    DeviceTarget result{device, target, false, mapped};
    if (target.front() == '|') {
        result.isPipe = true;
        result.path = target.substr(1);
    }
    return result;
}

}  // namespace vx::platform
