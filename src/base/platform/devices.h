// The device names LPT1..LPT3, COM1..COM4 and NUL (any case, with or without
// a trailing colon). Each can be pointed elsewhere by VORLAXEN_LPT1 ...
// VORLAXEN_COM4 (VORLAXEN_NUL for the null device): a host path, or
// "|command" to pipe the bytes into a command run by /bin/sh.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx::platform {

struct DeviceTarget {
    std::string canonicalName;  // "LPT1", "COM2", "NUL"
    std::string path;           // host path, or the command when isPipe
    bool isPipe = false;
    // Given by the device's VORLAXEN_ variable rather than the default: a
    // plain file named there may be created, a default node never is.
    bool mapped = false;
};

// The target of a device name, or nullopt when the name is no device.
std::optional<DeviceTarget> deviceTarget(std::string_view name);

}  // namespace vx::platform
