// Saves the settings once with the local dialling prefix changed, as the
// program does when a dialog's values are accepted; for the fault-injection
// test of settings saves, which runs it with writes made to fail.
//
//   vx-settings-save SETTINGS_HOST_PATH PREFIX
#include <cstdio>

#include "base/logical_names.h"
#include "base/memory.h"
#include "base/platform/drives.h"
#include "output/settings/program_settings.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    vx::initMemory(16u * 1024u * 1024u);
    vx::initFiles();
    vx::ProgramSettings settings(*vx::makeLogicalName(vx::platform::dosPathOfHost(argv[1])));
    std::snprintf(settings.dial.localPrefix, sizeof settings.dial.localPrefix, "%s", argv[2]);
    settings.saveDialSettings();
    return 0;
}
