// The search screen with the real print/export/count and dialling services
// installed, in-process: F3 exports the tagged listings, Alt-F3 counts, F2
// dials the highlighted listing over a pseudo-terminal, Alt-F2 opens the
// modem dialog and saves it.
#include <cstdlib>
#include <string>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "output/layouts/galley.h"
#include "output/settings/settings_path.h"
#include "output/tag_set.h"
#include "shell/output_services.h"
#include "shell/search_fixture.h"
#include "support/pseudo_terminal.h"

namespace vx::test {
namespace {

class OutputServicesTest : public SearchScreenTest {
public:
    void SetUp() override {
        SearchScreenTest::SetUp();
        installOutputServices(services);
        databases->add("DB", "Output test database", FakeDatabase{30, 2});
        start();
        press({key::kEnter, key::kTab});  // search everything, then the list
        idlePass();
    }

    // Runs one pass for the key with the keys after it already waiting, as
    // a user typing ahead into the dialog the key opens.
    void pressWithKeys(KeyCode key, std::initializer_list<KeyCode> then) {
        console->pushKey(key);
        console->pushKeys(then);
        screen->runPass();
    }

    // Each "Press any key" is answered; the window's message row is kept.
    void answerPrompts() {
        console->whenWaiting([this](platform::HeadlessConsole& c) {
            message = c.rowText(12).substr(25, 30);
            message = message.substr(0, message.find_last_not_of(' ') + 1);
            message.erase(0, message.find_first_not_of(' '));
            c.pushKey(' ');
        });
    }

    std::string message;
};

TEST_F(OutputServicesTest, F3ExportsTheTaggedListingsToAFile) {
    press({key::kSpace, key::kDown, key::kDown, key::kSpace});  // tags NAME0000 and NAME0002
    ASSERT_EQ(session.tags->count(), 2u);
    answerPrompts();
    const std::string file = platform::dosPathOfHost((directory / "TAGGED.TXT").string());
    console->pushKey(key::kF3);
    console->pushKeys({key::kDown, key::kRight, key::kDown});  // File (Create)
    console->typeText(file);
    console->pushKey(key::kF3);
    screen->runPass();
    EXPECT_EQ(message, "Output Complete: 2");

    std::string expected;
    ListingRecord listing;
    session.tags->start(nullptr, SearchKind::Search);
    for (bool found = session.tags->first(listing); found; found = session.tags->next(listing))
        expected += formatGalley(listing);
    EXPECT_EQ(temp.read("TAGGED.TXT"), expected);
    EXPECT_EQ(session.settings->outputSettings().outputTo, 1);
}

TEST_F(OutputServicesTest, AltF3CountsTheLastSearch) {
    answerPrompts();
    press({key::kAltF3});
    EXPECT_EQ(message, "Count Complete:      30");
    EXPECT_EQ(source().lastKind, SearchKind::SearchNamesOnly);
}

TEST_F(OutputServicesTest, F2DialsTheHighlightedListing) {
    test::PseudoTerminal modem;
    ASSERT_TRUE(modem.ok());
    setenv("VORLAXEN_COM1", modem.farName().c_str(), 1);
    std::string command;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        command = modem.received(17);
        c.pushKey(key::kEscape);
    });
    press({key::kDown});
    idlePass();
    press({key::kF2});
    unsetenv("VORLAXEN_COM1");
    // NAME0001 is 814-555-0001, outside the default area code 800.
    EXPECT_EQ(command, "\rATTD18145550001\r");
    EXPECT_EQ(modem.received(1), "\r");
}

TEST_F(OutputServicesTest, AltF2OpensTheModemDialogAndSavesIt) {
    bool shown = false;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        shown = c.find("Configure Modem/Dialing").first >= 0;
        c.pushKey(key::kEscape);
    });
    pressWithKeys(key::kAltF2, {key::kRight});  // COM2:
    EXPECT_TRUE(shown);
    EXPECT_EQ(session.settings->dialSettings().modemPort, 2);
    InfoFile saved(makeLogicalName(session.programDirectory + kSettingsFileName).value());
    EXPECT_EQ(saved.getNumber(0, ProgramSettings::ModemPort, 0), 2u);
}

}  // namespace
}  // namespace vx::test
