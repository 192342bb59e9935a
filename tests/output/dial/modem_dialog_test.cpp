// The modem and dialling dialog on the headless console: its rows and
// their wrap, the characters each field takes, and keys 0 to 5 of the
// settings file written when it closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/platform/console_keys.h"
#include "output/dial/modem_dialog.h"
#include "output/settings_dialog_fixture.h"

namespace vx {
namespace {

// The window is at column 10, row 4; labels at column 2 and fields at
// column 24 of rows 5 to 10.
constexpr int kLabelColumn = 12;
constexpr int kFieldColumn = 34;
constexpr int kFirstRow = 9;

class ModemDialogTest : public test::SettingsDialogTest {
protected:
    std::string fieldText(int row, int width) const { return text(kFieldColumn, kFirstRow + row, width); }
};

TEST_F(ModemDialogTest, ShowsTheSettingsAndWrapsFromTheFirstRowToTheLast) {
    console->pushKey(key::kUp);
    bool looked = false;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        looked = true;
        EXPECT_EQ(text(28, 5, 23), "Configure Modem/Dialing");
        EXPECT_EQ(text(kLabelColumn, kFirstRow + 5, 15), "Local Prefixes:");
        EXPECT_EQ(attributeAt(kLabelColumn, kFirstRow + 5), 0x0Bu);
        for (int row = 0; row < 5; ++row) EXPECT_EQ(attributeAt(kLabelColumn, kFirstRow + row), 0x03u) << row;
        EXPECT_EQ(fieldText(0, 5), "COM1:");
        EXPECT_EQ(fieldText(1, 4), "#   ");
        EXPECT_EQ(fieldText(2, 4), "1#  ");
        EXPECT_EQ(fieldText(3, 4), "1A# ");
        EXPECT_EQ(fieldText(4, 4), "800 ");  // a 3-column field
        EXPECT_EQ(text(34, 15, 30), "(use a comma between prefixes)");
        c.pushKey(key::kEscape);
    });
    runModemDialog(*settings, *screen);
    EXPECT_TRUE(looked);
}

TEST_F(ModemDialogTest, FieldsTakeOnlyTheirCharactersAndAreSavedOnEscape) {
    console->pushKeys({key::kRight,                 // COM2:
                       key::kDown, key::kDelete});  // Local Dial Calls:, emptied
    console->typeText("9,ax#b");
    console->pushKeys({key::kDown, key::kDelete, key::kDelete});  // Same Area Calls:
    console->typeText("1a#");
    console->pushKeys({key::kDown, key::kDown, key::kDelete, key::kDelete, key::kDelete});  // Your Area Code:
    console->typeText("2a1.2");
    console->pushKeys({key::kDown});  // Local Prefixes:
    console->typeText("555, 123,x456");
    console->pushKeys({key::kDown, key::kUp, key::kUp, key::kUp, key::kEnd});  // wraps round to Out-of-area
    console->typeText("9");
    console->pushKey(key::kEscape);
    runModemDialog(*settings, *screen);

    const DialSettings& dial = settings->dial;
    EXPECT_EQ(dial.modemPort, 2);
    EXPECT_STREQ(dial.localPrefix, "9,A#");
    EXPECT_STREQ(dial.ownAreaPrefix, "1A#");
    EXPECT_STREQ(dial.otherAreaPrefix, "1A#9");
    EXPECT_STREQ(dial.ownAreaCode, "212");
    EXPECT_STREQ(dial.localExchanges, "555, 123,456");

    InfoFile file = savedFile();
    EXPECT_EQ(file.count(), 6u);
    EXPECT_EQ(file.getNumber(0, ProgramSettings::ModemPort, 0), 2u);
    EXPECT_EQ(file.getString(0, ProgramSettings::LocalPrefix), "9,A#");
    EXPECT_EQ(file.getString(0, ProgramSettings::OwnAreaPrefix), "1A#");
    EXPECT_EQ(file.getString(0, ProgramSettings::OtherAreaPrefix), "1A#9");
    EXPECT_EQ(file.getString(0, ProgramSettings::OwnAreaCode), "212");
    EXPECT_EQ(file.getString(0, ProgramSettings::LocalExchanges), "555, 123,456");
}

TEST_F(ModemDialogTest, OnlyEscapeLeavesAndTheScreenComesBack) {
    screen->drawText("under the dialog", 30, 12, 0x4E);
    console->pushKeys({key::kF3, key::kEnter, key::kF2, key::kTab, key::kEscape});
    runModemDialog(*settings, *screen);
    EXPECT_EQ(console->keysLeft(), 0u);
    EXPECT_EQ(text(30, 12, 16), "under the dialog");
    EXPECT_EQ(attributeAt(30, 12), 0x4Eu);
}

}  // namespace
}  // namespace vx
