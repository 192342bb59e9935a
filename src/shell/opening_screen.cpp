#include "shell/opening_screen.h"

#include <algorithm>

#include "base/byte_stream.h"
#include "base/data_files.h"
#include "base/logical_names.h"
#include "shell/exit_confirmation.h"
#include "ui/context_help.h"
#include "ui/keyboard.h"

namespace vx {

BudgetVector<BudgetString> readOpeningLines(std::string_view programDirectory) {
    BudgetVector<BudgetString> lines;
    std::string path(programDirectory);
    path += "vorlaxen.opn";
    // A missing file shows an empty opening screen and is named with the
    // other missing data files at exit.
    std::unique_ptr<ByteStream> stream = openDataFile(path, 4096);
    char line[kOpeningLineCapacity];
    while (!stream->atEnd() && lines.size() < kOpeningMaxLines) {
        if (!stream->readLine(line, kOpeningLineCapacity)) break;
        lines.emplace_back(line);
    }
    return lines;
}

bool showOpeningScreen(Surface& screen, std::string_view programDirectory, std::string_view exitPassword) {
    screen.drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    screen.drawText("Press any key to continue, 'F10' to exit.", 19, 1, attr::kHeading);
    screen.fillRow(glyph::kSeparator, 1, 2, screen.width() - 2, attr::kHeading);

    {
        BudgetVector<BudgetString> lines = readOpeningLines(programDirectory);
        const std::size_t shown = std::min<std::size_t>(lines.size(), screen.height() - 4);
        for (std::size_t i = 0; i < shown; ++i)
            screen.drawText(lines[i].c_str(), 1, static_cast<std::int32_t>(3 + i), attr::kHeading);
    }

    for (;;) {
        KeyCode key = readKey(true);
        if (helpOnF1(key, "HELP")) continue;
        if (key != key::kEscape && key != key::kF10) return true;
        if (confirmExit(screen, exitPassword)) return false;
    }
}

}  // namespace vx
