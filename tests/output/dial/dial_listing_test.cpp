// Dialling over a pseudo-terminal pair that stands in for the modem: the
// exact bytes the modem receives for each choice of pattern, Escape while
// sending, a modem that never gets clear to send, and a port that cannot be
// opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/platform/console_keys.h"
#include "output/dial/dial_listing.h"
#include "output/dial/dial_string.h"
#include "support/fake_source.h"
#include "support/pseudo_terminal.h"
#include "support/screen_fixture.h"

namespace vx {
namespace {

using test::namedListing;
using test::PseudoTerminal;

class DialListingTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(modem.ok());
        setenv("VORLAXEN_COM1", modem.farName().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VORLAXEN_COM1");
        ScreenTest::TearDown();
    }

    // Dials the number; once the command is sent and the dialler waits,
    // what the modem got is kept and Escape pressed. Gives everything the
    // modem received, the final carriage return included.
    std::string dial(const DialSettings& settings, const char* phone, std::size_t commandLength) {
        commandReceived.clear();
        console->whenWaiting([this, commandLength](platform::HeadlessConsole& c) {
            commandReceived = modem.received(commandLength);
            windowRow2 = c.rowText(12).substr(24, 32);
            c.pushKey(key::kEscape);
        });
        dialListing(*screen, settings, namedListing("ANY LISTING", phone));
        return commandReceived + modem.received(1);
    }

    PseudoTerminal modem;
    std::string commandReceived;
    std::string windowRow2;
};

struct DialCase {
    const char* label;
    const char* localPrefix;
    const char* ownAreaPrefix;
    const char* otherAreaPrefix;
    const char* ownAreaCode;
    const char* localExchanges;
    const char* phone;
    const char* dialled;
};

const DialCase kDialCases[] = {
    {"defaults, own area", "#", "1#", "1A#", "800", "", "8005551234", "15551234"},
    {"defaults, elsewhere", "#", "1#", "1A#", "800", "", "2125551234", "12125551234"},
    {"pauses before the number", ",,#", "1#", "1A#", "800", "555", "8005551234", ",,5551234"},
    {"exchanges with a comma: listed", "9#", "1#", "1A#", "800", "123,456", "8004561234", "94561234"},
    {"exchanges with a comma: between them", "9#", "1#", "1A#", "800", "123,456", "8002341234", "12341234"},
    {"one run of digits: 234 inside it", "9#", "1#", "1A#", "800", "123456", "8002341234", "92341234"},
    {"one run of digits: 345 inside it", "9#", "1#", "1A#", "800", "123456", "8003451234", "93451234"},
    {"equal local and same-area patterns", "7#", "7#", "1A#", "800", "999", "8005551234", "75551234"},
    {"other area whatever the exchanges", "9#", "1#", "1A#", "800", "555", "2125551234", "12125551234"},
    {"own area of two digits never matches", "9#", "1#", "0A#", "80", "555", "8005551234", "08005551234"},
    {"area code in the middle", "#", "1#", "1,A,#", "800", "", "2125551234", "1,212,5551234"},
};

TEST_F(DialListingTest, ModemReceivesTheCommandAndTheFinalCarriageReturn) {
    for (const DialCase& c : kDialCases) {
        SCOPED_TRACE(c.label);
        DialSettings settings;
        std::strcpy(settings.localPrefix, c.localPrefix);
        std::strcpy(settings.ownAreaPrefix, c.ownAreaPrefix);
        std::strcpy(settings.otherAreaPrefix, c.otherAreaPrefix);
        std::strcpy(settings.ownAreaCode, c.ownAreaCode);
        std::strcpy(settings.localExchanges, c.localExchanges);
        const std::string command = std::string("\rATTD") + c.dialled + "\r";
        EXPECT_EQ(dial(settings, c.phone, command.size()), command + "\r");
        EXPECT_EQ(commandReceived, command);  // before Escape
    }
    EXPECT_EQ(windowRow2.substr(2, 22), "Dialing:  212-555-1234");
}

TEST_F(DialListingTest, DialStringIsCutAt127Characters) {
    DialSettings settings;
    std::memset(settings.localPrefix, '#', 30);  // 210 digits
    settings.localPrefix[30] = '\0';
    std::strcpy(settings.ownAreaPrefix, settings.localPrefix);
    std::string digits;
    for (int i = 0; i < 30; ++i) digits += "5551234";
    const std::string command = "\rATTD" + digits.substr(0, kMaxDialString) + "\r";
    EXPECT_EQ(dial(settings, "8005551234", command.size()), command + "\r");

    // Cut inside an area code as well.
    const std::string ones(125, '1');
    EXPECT_EQ(dialString(ones + "A#", "2125551234"), ones + "21");
    EXPECT_EQ(dialString(ones + "99A", "2125551234"), ones + "99");
}

TEST_F(DialListingTest, EscapeWhileSendingStillSendsTheCarriageReturn) {
    // The look for Escape after the first character finds it.
    console->pushKey(key::kEscape);
    dialListing(*screen, DialSettings{}, namedListing("ANY LISTING", "8005551234"));
    EXPECT_EQ(modem.received(2), "\r\r");
    EXPECT_EQ(console->keysLeft(), 0u);
}

TEST_F(DialListingTest, OtherKeysDoNotEndTheCall) {
    console->pushKeys({'x', 'y'});  // taken by the looks for Escape while sending
    bool waited = false;
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        if (!waited) c.pushKeys({'a', key::kEnter, key::kF2});
        waited = true;
        c.pushKey(key::kEscape);
    });
    dialListing(*screen, DialSettings{}, namedListing("ANY LISTING", "8005551234"));
    EXPECT_EQ(modem.received(15), "\rATTD15551234\r\r");
}

// A modem that never raises clear-to-send.
class SilentModem : public platform::SerialPort {
public:
    bool clearToSend() override {
        ++looks;
        return false;
    }
    bool send(char byte) override {
        sent += byte;
        return true;
    }
    int looks = 0;
    std::string sent;
};

TEST_F(DialListingTest, WaitingForClearToSendEndsWithEscape) {
    SilentModem silent;
    console->pushKeys({'a', 'b', key::kEscape, 'c'});
    EXPECT_EQ(sendToModem(silent, "\rATTD1\r"), SendEnd::Escape);
    EXPECT_EQ(silent.sent, "");
    EXPECT_EQ(silent.looks, 3);
    EXPECT_EQ(console->keysLeft(), 1u);
}

// The reason names the port's host path and is wrapped over the rows it
// needs, none of it cut.
TEST_F(DialListingTest, PortThatCannotBeOpenedIsShownUntilEscape) {
    setenv("VORLAXEN_COM2", "/nonexistent/ttyS1", 1);
    DialSettings settings;
    settings.modemPort = 2;
    std::string shown;
    console->pushKey('x');  // ignored: only Escape closes the window
    console->whenWaiting([&](platform::HeadlessConsole& c) {
        shown = c.rowText(13).substr(26, 28) + "|" + c.rowText(14).substr(26, 28);
        c.pushKey(key::kEscape);
    });
    screen->drawText("under the window", 30, 12, 0x4E);
    dialListing(*screen, settings, namedListing("ANY LISTING", "8005551234"));
    EXPECT_EQ(shown, "COM2 (/nonexistent/ttyS1):  |No such file or directory   ");
    EXPECT_EQ(text(30, 12, 16), "under the window");
    unsetenv("VORLAXEN_COM2");
}

TEST(DialString, PatternCharacters) {
    EXPECT_EQ(dialString("#", "8005551234"), "5551234");
    EXPECT_EQ(dialString("A", "8005551234"), "800");
    EXPECT_EQ(dialString("9,1A#", "8005551234"), "9,18005551234");
    EXPECT_EQ(dialString("", "8005551234"), "");
    EXPECT_EQ(dialString("1A#", ""), "1");  // a listing without a number
    EXPECT_EQ(phoneText("8005551234"), "800-555-1234");
    EXPECT_EQ(modemCommand("15551234"), "\rATTD15551234\r");
}

}  // namespace
}  // namespace vx
