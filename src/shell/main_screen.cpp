#include "shell/main_screen.h"

#include <cstring>

namespace vx {

namespace {

constexpr std::int32_t kListTop = 11;
// The panel's first column is the form's last.
constexpr std::int32_t kPanelLeft = 40;

}  // namespace

std::string titleLine(std::uint32_t width) {
    std::string line = kTitleLine;
    if (width <= line.size()) return line;
    const std::size_t lastWord = line.rfind(' ') + 1;
    line.insert(lastWord, width - line.size(), ' ');
    return line;
}

void createMainScreen(ShellSession& session, platform::Console& console) {
    session.screen = std::make_unique<ScreenSurface>(console);
    session.formWindow = std::make_unique<WindowSurface>(*session.screen, 0, 1, 41, 10);
    layOutWindows(session);
}

void createListWindow(ShellSession& session) {
    const std::uint32_t rows = session.screen->height();
    session.listWindow = std::make_unique<WindowSurface>(*session.screen, 0, kListTop, session.screen->width(),
                                                         rows > kListTop ? rows - kListTop : 0);
}

void layOutWindows(ShellSession& session) {
    session.panelWindow =
        std::make_unique<WindowSurface>(*session.screen, kPanelLeft, 1, session.screen->width() - kPanelLeft, 10);
    createListWindow(session);
}

void drawEmptySearchScreen(ShellSession& session) {
    static_assert(std::char_traits<char>::length(kTitleLine) == 80, "the title fills the top row");
    session.panelWindow->drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    session.formWindow->drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    session.listWindow->drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    session.screen->drawText(titleLine(session.screen->width()).c_str(), 0, 0, attr::kTitle);
}

void closeMainScreen(ShellSession& session) {
    session.formWindow.reset();
    session.listWindow.reset();
    session.panelWindow.reset();
    session.screen.reset();
}

}  // namespace vx
