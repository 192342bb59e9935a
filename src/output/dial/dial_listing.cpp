#include "output/dial/dial_listing.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "output/dial/dial_string.h"
#include "ui/dialog.h"
#include "ui/keyboard.h"
#include "ui/wrapped_text.h"

namespace vx {
namespace {

// The modem port is counted from 1 for COM1.
std::string portName(std::int32_t modemPort) { return "COM" + std::to_string(modemPort); }

void waitForEscape() {
    while (readKey(true) != key::kEscape) {
    }
}

// The reason over as many rows as it needs ("COM4 (/dev/ttyS3): No such
// file or directory" does not fit one row of the narrow window): a taller
// window over the dialling one, until Escape.
void showProblem(WindowSurface& window, const std::string& reason) {
    const std::size_t room = window.width() > 4 ? window.width() - 4 : 0;
    const std::vector<std::string> lines = wrapWords(reason, room);
    const std::uint32_t below = window.parent().height() > static_cast<std::uint32_t>(window.top())
                                    ? window.parent().height() - static_cast<std::uint32_t>(window.top())
                                    : 0;
    const auto wanted = static_cast<std::uint32_t>(window.height() + (lines.size() > 1 ? lines.size() - 1 : 0));
    DialogWindow taller(window.parent(), window.left(), window.top(), window.width(), std::min(wanted, below));
    WindowSurface& shown = taller.window();
    shown.drawText("Dialing:", 2, 2, attr::kHeading);
    std::int32_t row = 3;
    for (const std::string& line : lines) {
        if (row + 2 > static_cast<std::int32_t>(shown.height()) && row > 3) break;
        shown.drawText(line.c_str(), 2, row++, attr::kNotice);
    }
    shown.drawText("Press 'Escape' when finished", 2, row, attr::kLabel);
    waitForEscape();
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
        return;
    }
    window.drawText("Press 'Escape' when finished", 2, 3, attr::kLabel);
    const SendEnd end = sendToModem(*port, command);
    if (end == SendEnd::PortFailed) {
        showProblem(window, port->reason());
    } else if (end != SendEnd::Escape) {
        waitForEscape();
    }
    port->send('\r');
}

}  // namespace vx
