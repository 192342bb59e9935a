// Sets USEDRIVE and VORLAXEN_DRIVES for one test and starts the file layer
// afresh, as a new run of the program would; the old values come back after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "base/logical_names.h"

namespace vx::test {

class DriveEnvironment {
public:
    DriveEnvironment(const std::optional<std::string>& drives, const std::optional<std::string>& useDrive)
        : oldDrives_(get("VORLAXEN_DRIVES")), oldUseDrive_(get("USEDRIVE")) {
        set("VORLAXEN_DRIVES", drives);
        set("USEDRIVE", useDrive);
        initFiles();
    }
    ~DriveEnvironment() {
        set("VORLAXEN_DRIVES", oldDrives_);
        set("USEDRIVE", oldUseDrive_);
        initFiles();
    }
    DriveEnvironment(const DriveEnvironment&) = delete;
    DriveEnvironment& operator=(const DriveEnvironment&) = delete;

    static std::optional<std::string> get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    std::optional<std::string> oldDrives_, oldUseDrive_;
};

}  // namespace vx::test
