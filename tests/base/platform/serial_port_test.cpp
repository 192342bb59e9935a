// The modem's serial port over a pseudo-terminal: the line set up raw at
// 1200 baud, 8N1, without flow control by the driver; clear to send where
// there are no modem lines; the old settings back on closing; and ports
// that cannot be opened.
#include <gtest/gtest.h>

#include <termios.h>

#include <cstdlib>

#include "base/platform/serial_port.h"
#include "support/pseudo_terminal.h"

namespace vx::platform {
namespace {

using test::PseudoTerminal;

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        setenv("VORLAXEN_COM2", pty.farName().c_str(), 1);
    }
    void TearDown() override { unsetenv("VORLAXEN_COM2"); }

    termios lineSettings() const {
        termios settings{};
        tcgetattr(pty.farDescriptor(), &settings);
        return settings;
    }

    PseudoTerminal pty;
};

TEST_F(SerialPortTest, OpensRaw1200EightNoneOneWithoutFlowControl) {
    const termios before = lineSettings();
    std::string reason;
    {
        std::unique_ptr<SerialPort> port = SerialPort::open("com2", reason);
        ASSERT_NE(port, nullptr) << reason;
        const termios line = lineSettings();
        EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B1200));
        EXPECT_EQ(cfgetispeed(&line), static_cast<speed_t>(B1200));
        EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_NE(line.c_cflag & CLOCAL, 0u);
        EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL), 0u);
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(line.c_oflag & OPOST, 0u);

        // A pseudo-terminal has no modem lines: always clear to send.
        EXPECT_TRUE(port->clearToSend());
        EXPECT_TRUE(port->send('\r'));
        EXPECT_TRUE(port->send('A'));
        EXPECT_EQ(pty.received(2), "\rA");
    }
    const termios after = lineSettings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST_F(SerialPortTest, PortsThatCannotBeOpenedSayWhy) {
    struct Case {
        const char* device;
        const char* mapping;
        const char* reason;
    };
    const Case cases[] = {
        {"COM3", "/nonexistent/ttyS9", "COM3 (/nonexistent/ttyS9): No such file or directory"},
        {"COM3", "|cat", "COM3 is a command, not a port"},
        {"COM0", nullptr, "No such port: COM0"},
    };
    for (const Case& c : cases) {
        if (c.mapping != nullptr) setenv("VORLAXEN_COM3", c.mapping, 1);
        std::string reason;
        EXPECT_EQ(SerialPort::open(c.device, reason), nullptr) << c.device;
        EXPECT_EQ(reason, c.reason);
        unsetenv("VORLAXEN_COM3");
    }
}

}  // namespace
}  // namespace vx::platform
