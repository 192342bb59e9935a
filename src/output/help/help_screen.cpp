#include "output/help/help_screen.h"

#include <algorithm>
#include <string>

#include "base/data_files.h"
#include "ui/dialog.h"
#include "ui/headed_frame.h"
#include "ui/keyboard.h"

namespace vx {
namespace {

constexpr std::int32_t kLeft = 2;
constexpr std::int32_t kTop = 2;
constexpr std::uint32_t kWidth = 76;
constexpr std::uint32_t kHeight = 22;
constexpr std::int32_t kFirstTextRow = 3;
constexpr std::size_t kTabWidth = 4;
constexpr std::string_view kHeaderMark = "//";
constexpr const char* kHeading = "For detailed help press a listed keystroke or 'Escape' to exit help";

struct KeyTopic {
    KeyCode key;
    const char* topic;
};

constexpr KeyTopic kKeyTopics[] = {
    {key::kEnter, "ENTER"},
    {key::kSpace, "SPACE"},
    {key::kTab, "TAB"},
    {key::kShiftTab, "TAB"},
    {key::kCtrlEnter, "CTRLENTER"},
    {key::kPageUp, "LINEHISTORY"},
    {key::kPageDown, "LINEHISTORY"},
    {key::kCtrlPageUp, "FULLHISTORY"},
    {key::kCtrlPageDown, "FULLHISTORY"},
    {key::kF1, "HELP"},
    {key::kAltF1, "ALTF1"},
    {key::kF2, "F2"},
    {key::kAltF2, "ALTF2"},
    {key::kF3, "F3"},
    {key::kAltF3, "ALTF3"},
    {key::kF4, "F4"},
    {key::kAltF4, "ALTF4"},
    {key::kCtrlHome, "ALTF4"},
    {key::kF5, "F5"},
    {key::kAltF5, "ALTF5"},
    {key::kCtrlF5, "CTRLF5"},
    {key::kF6, "F6"},
    {key::kCtrlRight, "F6"},
    {key::kF7, "F7"},
    {key::kF9, "F9"},
    {key::kAltF9, "ALTF9"},
    {key::kF10, "F10"},
    {key::kAltF10, "ALTF10"},
};

bool isHeader(std::string_view line) { return line.starts_with(kHeaderMark); }

std::string expandTabs(std::string_view line) {
    std::string shown;
    for (char c : line) {
        if (c == '\t')
            shown.append(kTabWidth, ' ');
        else
            shown += c;
    }
    return shown;
}

void drawHeading(Surface& window) {
    drawHeadedFrame(window, FrameInside::Blanked);
    window.drawText(kHeading, 3, kHeadingRow, attr::kHeading);
}

}  // namespace

const char* helpTopicForKey(KeyCode key) {
    for (const KeyTopic& entry : kKeyTopics)
        if (entry.key == key) return entry.topic;
    return nullptr;
}

BudgetVector<BudgetString> readHelpLines(std::string_view programDirectory) {
    std::string path(programDirectory);
    path += "vorlaxen.hlp";
    std::unique_ptr<ByteStream> stream = openDataFile(path, 4096);
    BudgetVector<BudgetString> lines;
    char line[kHelpLineCapacity];
    while (!stream->atEnd()) {
        stream->readLine(line, kHelpLineCapacity);
        lines.emplace_back(line);
    }
    return lines;
}

void showHelpTopic(std::string_view topicName, Surface& window, std::span<const BudgetString> lines) {
    showHelpTopic(topicName, window, lines, 0);
}

std::size_t showHelpTopic(std::string_view topicName, Surface& window, std::span<const BudgetString> lines,
                          std::size_t firstLine) {
    drawHeading(window);
    if (window.width() < 2 || window.height() < 4) return 0;
    const std::uint32_t rows = window.height() - 4;
    const std::size_t columns = window.width() - 2;  // inside the frame
    std::size_t topicLines = 0;
    bool inTopic = false;
    for (const BudgetString& stored : lines) {
        std::string_view line(stored);
        if (!inTopic) {
            inTopic = isHeader(line) && line.substr(kHeaderMark.size()) == topicName;
            continue;
        }
        if (isHeader(line)) break;
        const std::size_t index = topicLines++;
        if (index < firstLine || index - firstLine >= rows) continue;
        std::string text = expandTabs(line);
        if (text.size() > columns) text.resize(columns);
        window.writeCells(text.data(), static_cast<std::uint32_t>(text.size()), 1,
                          kFirstTextRow + static_cast<std::int32_t>(index - firstLine), attr::kLabel);
    }
    return topicLines;
}

namespace {

// Where a topic longer than the window is scrolled to.
struct HelpView {
    std::string topic;
    std::size_t firstLine = 0;
    std::size_t topicLines = 0;
    std::size_t rows = 0;  // text rows of the window

    bool scrolls() const { return topicLines > rows; }
    std::size_t lastFirstLine() const { return scrolls() ? topicLines - rows : 0; }
    // Moves by delta lines within the topic; false when the key does not
    // scroll this topic.
    bool scrollBy(long long delta) {
        if (!scrolls()) return false;
        const long long moved = static_cast<long long>(firstLine) + delta;
        firstLine = static_cast<std::size_t>(std::clamp<long long>(moved, 0, static_cast<long long>(lastFirstLine())));
        return true;
    }
};

std::uint32_t helpHeight(const Surface& screen) {
    return screen.height() > static_cast<std::uint32_t>(kTop) + 1 ? screen.height() - kTop - 1 : kHeight;
}

}  // namespace

void showHelp(Surface& screen, std::string_view programDirectory, std::string_view startTopic) {
    DialogWindow dialog(screen, kLeft, kTop, kWidth, helpHeight(screen));
    BudgetVector<BudgetString> lines = readHelpLines(programDirectory);
    HelpView view;
    view.rows = dialog.window().height() > 4 ? dialog.window().height() - 4 : 0;
    auto show = [&](std::string_view topic) {
        view.topic = std::string(topic);
        view.firstLine = 0;
        view.topicLines = showHelpTopic(view.topic, dialog.window(), lines, 0);
    };
    show(startTopic);
    for (;;) {
        const KeyCode key = readKey(true);
        if (key == key::kEscape) return;
        const long long page = static_cast<long long>(view.rows);
        bool scrolled = false;
        switch (key) {
        case key::kUp: scrolled = view.scrollBy(-1); break;
        case key::kDown: scrolled = view.scrollBy(1); break;
        case key::kPageUp: scrolled = view.scrollBy(-page); break;
        case key::kPageDown: scrolled = view.scrollBy(page); break;
        default: break;
        }
        if (scrolled) {
            showHelpTopic(view.topic, dialog.window(), lines, view.firstLine);
        } else if (const char* topic = helpTopicForKey(key)) {
            show(topic);
        }
    }
}

}  // namespace vx
