#include "base/platform/window_request.h"

#include <sstream>

#include "base/platform/console.h"

namespace vx::platform {

namespace {

// Words joined into lines no wider than width.
void wrapInto(std::vector<std::string>& lines, const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : " " + word;
    }
    if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> enlargeRequestLines(int width, bool passwordNeeded) {
    const std::size_t room = width > 0 ? static_cast<std::size_t>(width) : 1;
    std::vector<std::string> lines;
    wrapInto(
        lines,
        "Please enlarge the window to " + std::to_string(kScreenColumns) + " x " + std::to_string(kLeastRows) + ".",
        room);
    wrapInto(lines, "F10 or Alt-Q leaves the program.", room);
    if (passwordNeeded) wrapInto(lines, "Leaving asks for the exit password: enlarge the window first.", room);
    return lines;
}

}  // namespace vx::platform
