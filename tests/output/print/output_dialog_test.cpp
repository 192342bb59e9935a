// The print/export/count dialog on the headless console: the order of its
// rows and their wrap, what the file name takes, and the choices kept in
// the settings file whichever way the dialog is left.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/info_file.h"
#include "base/platform/console_keys.h"
#include "output/print/output_dialog.h"
#include "output/settings/settings_path.h"
#include "output/settings_dialog_fixture.h"

namespace vx {
namespace {

// The dialog's window is at column 15, row 5; labels at column 2 and fields
// at column 18 of rows 5 to 10.
constexpr int kLabelColumn = 17;
constexpr int kFieldColumn = 33;
constexpr int kFirstRow = 10;

class OutputDialogTest : public test::SettingsDialogTest {
protected:
    std::string fieldText(int row) const { return text(kFieldColumn, kFirstRow + row, 30); }
    unsigned labelAttribute(int row) const { return attributeAt(kLabelColumn, kFirstRow + row); }
};

TEST_F(OutputDialogTest, RowsInOrderWrappingAtBothEnds) {
    console->pushKeys({key::kUp, key::kRight,                 // wraps to Spacing: Double
                       key::kDown, key::kRight,               // wraps to Input from: All Matching Entries
                       key::kDown, key::kRight, key::kRight,  // Output to: File (Append)
                       key::kDown});                          // File:
    console->typeText("out/put.txt");
    console->pushKeys({key::kDown, key::kLeft,   // Port: wraps back to COM4:
                       key::kDown, key::kRight,  // Format: Mailing Label
                       key::kF3});
    EXPECT_TRUE(runOutputDialog(*settings, *screen));

    const OutputSettings& output = settings->output;
    EXPECT_EQ(output.spacing, 1);
    EXPECT_EQ(output.inputFrom, 1);
    EXPECT_EQ(output.outputTo, 2);
    EXPECT_STREQ(output.outputFileName, "OUTPUT.TXT");  // capitals; the slash is refused
    EXPECT_EQ(output.printerPort, 6);
    EXPECT_EQ(output.format, 1);
}

// Enter runs the output as F3 does, from any row; Esc does not.
TEST_F(OutputDialogTest, EnterRunsItAsF3Does) {
    console->pushKeys({key::kDown, key::kDown, key::kEnter});
    EXPECT_TRUE(runOutputDialog(*settings, *screen));
    console->pushKeys({key::kDown, key::kEscape});
    EXPECT_FALSE(runOutputDialog(*settings, *screen));
}

TEST_F(OutputDialogTest, FileNameTakesOnlyItsCharacters) {
    console->pushKeys({key::kDown, key::kDown});
    console->typeText("c:\\tmp\\a_b-c.(1)/*?<> \"x");
    console->pushKey(key::kF3);
    runOutputDialog(*settings, *screen);
    EXPECT_STREQ(settings->output.outputFileName, "C:\\TMP\\A_B-C.(1)X");
}

TEST_F(OutputDialogTest, CurrentLabelIsLitAndEveryFieldIsShown) {
    std::strcpy(settings->output.outputFileName, "LIST.TXT");
    console->pushKey(key::kUp);
    bool looked = false;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        looked = true;
        EXPECT_EQ(text(kLabelColumn, kFirstRow + 5, 8), "Spacing:");
        EXPECT_EQ(labelAttribute(5), 0x0Bu);
        for (int row = 0; row < 5; ++row) EXPECT_EQ(labelAttribute(row), 0x03u) << row;
        EXPECT_EQ(fieldText(0).substr(0, 14), "Tagged Entries");
        EXPECT_EQ(fieldText(1).substr(0, 7), "Printer");
        EXPECT_EQ(fieldText(2).substr(0, 8), "LIST.TXT");
        EXPECT_EQ(fieldText(3).substr(0, 5), "LPT1:");
        EXPECT_EQ(fieldText(4).substr(0, 6), "Galley");
        EXPECT_EQ(attributeAt(kFieldColumn, kFirstRow + 5), 0x70u);  // the field being edited
        EXPECT_EQ(text(27, 6, 26), "Print/Export/Count Records");
        c.pushKey(key::kEscape);
    });
    EXPECT_FALSE(runOutputDialog(*settings, *screen));
    EXPECT_TRUE(looked);
}

TEST_F(OutputDialogTest, ChoicesBeyondTheLastShowAsTheLast) {
    settings->output.inputFrom = 7;
    settings->output.outputTo = 200;
    settings->output.printerPort = 9;
    settings->output.format = 5;
    settings->output.spacing = -1;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        EXPECT_EQ(fieldText(0).substr(0, 17), "Highlighted Entry");
        EXPECT_EQ(fieldText(1).substr(0, 10), "Count Only");
        EXPECT_EQ(fieldText(3).substr(0, 5), "COM4:");
        EXPECT_EQ(fieldText(4).substr(0, 18), "Fixed Length (142)");
        EXPECT_EQ(fieldText(5).substr(0, 2), "9 ");
        c.pushKey(key::kEscape);
    });
    runOutputDialog(*settings, *screen);
    const OutputSettings& output = settings->output;
    EXPECT_EQ(output.inputFrom, 2);
    EXPECT_EQ(output.outputTo, 3);
    EXPECT_EQ(output.printerPort, 6);
    EXPECT_EQ(output.format, 4);
    EXPECT_EQ(output.spacing, 8);
}

TEST_F(OutputDialogTest, ChoicesAreSavedOnF3AndOnEscape) {
    struct Case {
        KeyCode leavingKey;
        bool output;
    };
    for (Case c : {Case{key::kF3, true}, Case{key::kEscape, false}}) {
        std::filesystem::remove(temp.file(kSettingsFileName));  // each case from the defaults
        settings = loadSettings();
        console->pushKeys({key::kRight, key::kDown, key::kRight, key::kDown});
        console->typeText(c.output ? "f3.txt" : "esc.txt");
        console->pushKeys(
            {key::kDown, key::kRight, key::kRight, key::kDown, key::kLeft, key::kDown, key::kRight, c.leavingKey});
        EXPECT_EQ(runOutputDialog(*settings, *screen), c.output);

        InfoFile file = savedFile();
        EXPECT_EQ(file.count(), 6u);
        EXPECT_EQ(file.getNumber(0, ProgramSettings::InputFrom, 99), 1u);
        EXPECT_EQ(file.getNumber(0, ProgramSettings::OutputTo, 99), 1u);
        EXPECT_EQ(file.getString(0, ProgramSettings::OutputFileName), c.output ? "F3.TXT" : "ESC.TXT");
        EXPECT_EQ(file.getNumber(0, ProgramSettings::PrinterPort, 99), 2u);
        EXPECT_EQ(file.getNumber(0, ProgramSettings::Format, 99), 4u);
        EXPECT_EQ(file.getNumber(0, ProgramSettings::Spacing, 99), 1u);

        // And they come back at the next run of the program.
        EXPECT_EQ(loadSettings()->outputSettings().format, 4);
    }
}

TEST_F(OutputDialogTest, ScreenUnderTheDialogComesBack) {
    screen->drawText("before the dialog", 20, 9, 0x4E);
    console->pushKey(key::kEscape);
    runOutputDialog(*settings, *screen);
    EXPECT_EQ(text(20, 9, 17), "before the dialog");
    EXPECT_EQ(attributeAt(20, 9), 0x4Eu);
}

}  // namespace
}  // namespace vx
