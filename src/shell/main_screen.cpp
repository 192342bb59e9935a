#include "shell/main_screen.h"

#include <cstring>

namespace vx {

namespace {

constexpr std::int32_t kListTop = 11;

}  // namespace

void createMainScreen(ShellSession& session, platform::Console& console) {
    session.screen = std::make_unique<ScreenSurface>(console);
    session.formWindow = std::make_unique<WindowSurface>(*session.screen, 0, 1, 41, 10);
    // The panel's first column is the form's last.
    session.panelWindow = std::make_unique<WindowSurface>(*session.screen, 40, 1, 40, 10);
    createListWindow(session);
}

void createListWindow(ShellSession& session) {
    const std::uint32_t rows = session.screen->height();
    session.listWindow = std::make_unique<WindowSurface>(
        *session.screen, 0, kListTop, 80, rows > kListTop ? rows - kListTop : 0);
}

void drawEmptySearchScreen(ShellSession& session) {
    static_assert(std::char_traits<char>::length(kTitleLine) == 80, "the title fills the top row");
    session.panelWindow->drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    session.formWindow->drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    session.listWindow->drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    session.screen->drawText(kTitleLine, 0, 0, attr::kTitle);
}

void closeMainScreen(ShellSession& session) {
    session.formWindow.reset();
    session.listWindow.reset();
    session.panelWindow.reset();
    session.screen.reset();
}

}  // namespace vx
