// The serial port the modem hangs on, by device name (COM1..COM4, mapped to
// host paths as every device is): raw, 1200 baud, 8 data bits, no parity,
// one stop bit, and no flow control by the driver, because the dialler waits
// for clear-to-send itself, one character at a time.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/memory.h"

namespace vx::platform {

class SerialPort : public Budgeted {
public:
    // Null, with the reason set, when the port cannot be opened or set up.
    static std::unique_ptr<SerialPort> open(std::string_view deviceName, std::string& reason);
    // Gives the port its old settings back and closes it.
    virtual ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // The modem's clear-to-send line is up and the port takes a byte now. A
    // port without modem-status lines (a pseudo-terminal, a plain file
    // standing in for the port) counts as always clear to send.
    virtual bool clearToSend();
    // False, with the reason set, when the byte could not be sent.
    virtual bool send(char byte);

    const std::string& reason() const { return reason_; }

protected:
    SerialPort() = default;  // for ports that are not the host's
    std::string reason_;

private:
    int descriptor_ = -1;
    bool restoreSettings_ = false;
    termios oldSettings_{};
};

}  // namespace vx::platform
