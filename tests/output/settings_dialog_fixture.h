// What the tests of the two settings dialogs (output, modem and dialling)
// set up alike: the headless screen, a program directory of the test's own
// (a scratch folder, by its DOS path), and the settings loaded from it as
// the program loads them when it starts.
#pragma once

#include <memory>
#include <string>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/platform/drives.h"
#include "output/settings/program_settings.h"
#include "output/settings/settings_path.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace vx::test {

class SettingsDialogTest : public ScreenTest {
protected:
    std::string programDirectory() const { return platform::dosPathOfHost(temp.path()) + "\\"; }
    std::unique_ptr<ProgramSettings> loadSettings() const {
        return ProgramSettings::forProgramDirectory(programDirectory());
    }
    // The settings file as the dialog left it.
    InfoFile savedFile() const { return InfoFile(makeLogicalName(programDirectory() + kSettingsFileName).value()); }

    TempDir temp;
    std::unique_ptr<ProgramSettings> settings = loadSettings();
};

}  // namespace vx::test
