#include "output/dial/dial_listing.h"

#include <algorithm>
#include <memory>
#include <string>

#include "output/dial/dial_string.h"
#include "ui/dialog.h"
#include "ui/keyboard.h"

namespace vx {
namespace {

// The modem port is counted from 1 for COM1.
std::string portName(std::int32_t modemPort) { return "COM" + std::to_string(modemPort); }

void waitForEscape() {
    while (readKey(true) != key::kEscape) {
    }
}

void showProblem(Surface& window, const std::string& reason) {
    const std::size_t room = window.width() > 4 ? window.width() - 4 : 0;
    std::string line = reason;
    // "COM2: No such file or directory" does not fit the narrow window; the
    // system's reason matters more than the port name the user just chose.
    const std::size_t colon = line.find(": ");
    if (line.size() > room && colon != std::string::npos) line.erase(0, colon + 2);
    line.resize(std::min(line.size(), room));
    window.drawText(line.c_str(), 2, 3, attr::kNotice);
    window.drawText("Press 'Escape' when finished", 2, 4, attr::kLabel);
}

}  // namespace

SendEnd sendToModem(platform::SerialPort& port, std::string_view command) {
    for (char c : command) {
        // A key is read without waiting; when none is there the console
        // sleeps a few milliseconds first, so this wait does not spin.
        while (!port.clearToSend()) {
            if (readKey(false) == key::kEscape) return SendEnd::Escape;
        }
        if (!port.send(c)) return SendEnd::PortFailed;
        if (readKey(false) == key::kEscape) return SendEnd::Escape;
    }
    return SendEnd::Sent;
}

void dialListing(Surface& screen, const DialSettings& settings, const ListingRecord& listing) {
    DialogWindow dialog(screen, 24, 10, 32, 6);
    WindowSurface& window = dialog.window();
    const std::string command = modemCommand(dialString(dialPattern(settings, listing), listing.phone));

    dialog.drawPrompt("Dialing:", 2, 2);
    window.drawText(phoneText(listing.phone).c_str(), 12, 2, attr::kLabel);

    std::string reason;
    std::unique_ptr<platform::SerialPort> port = platform::SerialPort::open(portName(settings.modemPort), reason);
    if (port == nullptr) {
        showProblem(window, reason);
        waitForEscape();
        return;
    }
    window.drawText("Press 'Escape' when finished", 2, 3, attr::kLabel);
    const SendEnd end = sendToModem(*port, command);
    if (end == SendEnd::PortFailed) showProblem(window, port->reason());
    if (end != SendEnd::Escape) waitForEscape();
    port->send('\r');
}

}  // namespace vx
