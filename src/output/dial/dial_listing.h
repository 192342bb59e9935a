// Dialling the highlighted listing's number through a Hayes modem on a
// serial port; the shell starts it with F2.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/platform/serial_port.h"
#include "output/settings/program_settings.h"
#include "search/listing_record.h"
#include "ui/surface.h"

namespace vx {

enum class SendEnd : std::uint8_t {
    Sent,        // every character went out
    Escape,      // the user stopped it
    PortFailed,  // the port stopped taking characters (its reason tells why)
};

// Sends the command one character at a time, each once the modem is clear
// to send. While it is not, and after each character, a waiting Escape
// stops the sending.
SendEnd sendToModem(platform::SerialPort& port, std::string_view command);

// Shows the number, sends the dial command, waits for Escape when the user
// is finished with the call, then sends a carriage return (which makes the
// modem let go of the line). A port that cannot be opened is reported in
// the window until Escape.
void dialListing(Surface& screen, const DialSettings& settings, const ListingRecord& listing);

}  // namespace vx
