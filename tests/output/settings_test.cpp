#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/platform/drives.h"
#include "output/settings/program_settings.h"
#include "output/settings/settings_path.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, removed afterwards.
class SettingsTest : public ::testing::Test {
protected:
    std::string programDirectory() const { return platform::dosPathOfHost(directory.string()) + "\\"; }
    std::string settingsName() const { return makeLogicalName(programDirectory() + kSettingsFileName).value(); }
    std::unique_ptr<ProgramSettings> load() const { return ProgramSettings::forProgramDirectory(programDirectory()); }
    InfoFile savedFile() const { return InfoFile(settingsName()); }

    test::TempDir temp;
    fs::path directory{temp.path()};
};

TEST_F(SettingsTest, FirstRunWithoutAFileGivesTheDefaults) {
    auto settings = load();
    DialSettings dial = settings->dialSettings();
    EXPECT_EQ(dial.modemPort, 1);
    EXPECT_STREQ(dial.localPrefix, "#");
    EXPECT_STREQ(dial.ownAreaPrefix, "1#");
    EXPECT_STREQ(dial.otherAreaPrefix, "1A#");
    EXPECT_STREQ(dial.ownAreaCode, "800");
    EXPECT_STREQ(dial.localExchanges, "");

    OutputSettings output = settings->outputSettings();
    EXPECT_EQ(output.inputFrom, 0);    // tagged entries
    EXPECT_EQ(output.outputTo, 0);     // printer
    EXPECT_EQ(output.printerPort, 0);  // LPT1:
    EXPECT_EQ(output.format, 0);       // galley
    EXPECT_EQ(output.spacing, 0);      // single
    EXPECT_STREQ(output.outputFileName, "");
    EXPECT_EQ(settings->displayMode(), 0);
    EXPECT_FALSE(fs::exists(directory / kSettingsFileName));  // nothing saved yet
}

TEST_F(SettingsTest, EachSaveWritesItsOwnKeysAndKeepsTheEarlierOnes) {
    auto settings = load();
    settings->dial.modemPort = 3;
    std::strcpy(settings->dial.ownAreaCode, "212");
    settings->saveDialSettings();
    {
        InfoFile file = savedFile();
        EXPECT_EQ(file.count(), 6u);
        for (std::uint16_t item = 0; item <= 5; ++item) EXPECT_TRUE(file.has(0, item)) << item;
        EXPECT_EQ(file.getNumber(0, 0, 0), 3u);
        EXPECT_EQ(file.getString(0, 4), "212");
        EXPECT_EQ(file.getString(0, 5), "");
    }

    settings->setDisplayMode(3);
    {
        InfoFile file = savedFile();
        EXPECT_EQ(file.count(), 7u);
        EXPECT_EQ(file.getNumber(0, 12, 0), 3u);
    }

    settings->output.format = 2;
    std::strcpy(settings->output.outputFileName, "OUT.TXT");
    settings->saveOutputSettings();
    InfoFile file = savedFile();
    EXPECT_EQ(file.count(), 13u);
    EXPECT_EQ(file.getNumber(0, 9, 0), 2u);
    EXPECT_EQ(file.getString(0, 7), "OUT.TXT");

    auto reloaded = load();
    EXPECT_EQ(reloaded->dialSettings().modemPort, 3);
    EXPECT_STREQ(reloaded->dialSettings().ownAreaCode, "212");
    EXPECT_EQ(reloaded->outputSettings().format, 2);
    EXPECT_STREQ(reloaded->outputSettings().outputFileName, "OUT.TXT");
    EXPECT_EQ(reloaded->displayMode(), 3);
}

TEST_F(SettingsTest, ExitOnAFreshFileWritesOnlyTheDisplayMode) {
    load()->setDisplayMode(2);
    InfoFile file = savedFile();
    EXPECT_EQ(file.count(), 1u);
    EXPECT_EQ(file.getNumber(0, 12, 99), 2u);
}

TEST_F(SettingsTest, StoredValuesAreReadBackAsTheyAre) {
    {
        InfoFile file(settingsName());
        file.setNumber(0, 12, 7);               // a mode the list does not know: kept
        file.setNumber(0, 9, 0x1FF);            // a byte keeps the low 8 bits
        file.setNumber(0, 10, 0xFFFFFFFFu);     // -1
        file.setString(0, 4, "1234567890123");  // longer than its buffer
        file.save();
    }
    auto settings = load();
    EXPECT_EQ(settings->displayMode(), 7);
    EXPECT_EQ(settings->outputSettings().format, 0xFF);
    EXPECT_EQ(settings->outputSettings().spacing, -1);
    EXPECT_STREQ(settings->dialSettings().ownAreaCode, "123456789");

    // A byte goes back as the integer of the same signed value.
    settings->setDisplayMode(200);
    EXPECT_EQ(savedFile().getNumber(0, 12, 0), 0xFFFFFFC8u);
    EXPECT_EQ(load()->displayMode(), 200);
}

TEST_F(SettingsTest, UnwritableProgramDirectoryKeepsTheFileInTheConfigDirectory) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    std::string saved = oldConfig ? oldConfig : "";
    ::setenv("XDG_CONFIG_HOME", (directory / "config").c_str(), 1);

    // A program directory that does not exist cannot be written to.
    auto settings = ProgramSettings::forProgramDirectory(programDirectory() + "missing\\");
    settings->setDisplayMode(4);
    EXPECT_TRUE(fs::exists(directory / "config" / "vorlaxen" / kSettingsFileName));
    EXPECT_EQ(ProgramSettings::forProgramDirectory(programDirectory() + "missing\\")->displayMode(), 4);

    if (oldConfig)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsPathTest, BesideTheProgramUnlessItsDirectoryCannotBeWritten) {
    struct Case {
        bool beside;
        bool writable;
        bool userFile;
        const char* configHome;
        const char* load;
        const char* save;
    };
    const char* besidePath = "/opt/vx/vorlaxen.bif";
    const char* userPath = "/cfg/vorlaxen/vorlaxen.bif";
    const Case cases[] = {
        {true, true, true, "/cfg", besidePath, besidePath},
        {false, true, false, "/cfg", besidePath, besidePath},
        {false, false, false, "/cfg", userPath, userPath},
        {false, false, true, "/cfg/", userPath, userPath},
        // A read-only installation's file gives the first values; the
        // user's own copy takes over once it exists.
        {true, false, false, "/cfg", besidePath, userPath},
        {true, false, true, "/cfg", userPath, userPath},
        {false, false, false, "", "/home/ann/.config/vorlaxen/vorlaxen.bif", "/home/ann/.config/vorlaxen/vorlaxen.bif"},
        {false, false, false, "relative", "/home/ann/.config/vorlaxen/vorlaxen.bif",
         "/home/ann/.config/vorlaxen/vorlaxen.bif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beside << c.writable << c.userFile << c.configHome);
        SettingsPlace place{"/opt/vx/", c.beside, c.writable, c.configHome, "/home/ann", c.userFile};
        SettingsFiles files = chooseSettingsFiles(place);
        EXPECT_EQ(files.load, c.load);
        EXPECT_EQ(files.save, c.save);
    }
}

// An install keeps every user's settings in the user's own directory,
// whatever it may write and whatever lies in the install.
TEST(SettingsPathTest, AnInstallAlwaysUsesTheUsersDirectory) {
    for (bool beside : {false, true}) {
        for (bool writable : {false, true}) {
            for (bool userFile : {false, true}) {
                SCOPED_TRACE(testing::Message() << beside << writable << userFile);
                SettingsPlace place{"/usr/share/vorlaxen/", beside, writable, "", "/root", userFile};
                place.installed = true;
                const SettingsFiles files = chooseSettingsFiles(place);
                EXPECT_EQ(files.load, "/root/.config/vorlaxen/vorlaxen.bif");
                EXPECT_EQ(files.save, "/root/.config/vorlaxen/vorlaxen.bif");
            }
        }
    }
}

TEST_F(SettingsTest, SettingsReadFromOneFileAreSavedWholeToAnother) {
    {
        InfoFile shipped(settingsName());
        shipped.setString(0, 4, "416");
        shipped.save();
    }
    const fs::path user = directory / "config" / "vorlaxen" / kSettingsFileName;
    {
        ProgramSettings settings(settingsName(), user.string());
        EXPECT_STREQ(settings.dialSettings().ownAreaCode, "416");
        settings.setDisplayMode(1);
    }
    EXPECT_EQ(savedFile().count(), 1u);  // the shipped file is left as it was
    InfoFile copy(makeLogicalName(platform::dosPathOfHost(user.string())).value());
    EXPECT_EQ(copy.count(), 2u);
    EXPECT_EQ(copy.getString(0, 4), "416");
    EXPECT_EQ(copy.getNumber(0, 12, 0), 1u);
}

}  // namespace
}  // namespace vx
