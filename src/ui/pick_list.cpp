#include "ui/pick_list.h"

#include <algorithm>
#include <optional>

#include "base/number_text.h"
#include "ui/context_help.h"
#include "ui/dialog.h"
#include "ui/headed_frame.h"
#include "ui/text_field.h"

namespace vx {
namespace {

constexpr std::int32_t kLeft = 3;
constexpr std::int32_t kTop = 5;
constexpr std::uint32_t kWidth = 74;
constexpr std::uint32_t kHeight = 15;

constexpr std::int32_t kFirstListRow = 3;
constexpr std::uint32_t kListRows = kHeight - 4;
constexpr std::int32_t kLineColumn = 2;
constexpr std::size_t kLineWidth = 70;
// The description starts at a fixed column whatever the code's length: a
// code of more than 7 characters is partly written over.
constexpr std::size_t kTextColumn = 7;
constexpr std::size_t kTextLength = kLineWidth - kTextColumn;
constexpr std::uint32_t kFilterLength = 40;

// The title sits at the left of the top frame line, the count of listed
// entries at the right of the bottom one; both keep clear of the corners.
constexpr std::int32_t kTitleColumn = 2;
constexpr std::size_t kFrameTextRoom = kWidth - 4;

struct ListPosition {
    std::uint32_t shown = 0;       // entries that passed the filter
    std::uint32_t selection = 0;   // highlighted entry
    std::uint32_t firstShown = 0;  // entry on the first list row
};

void drawEntry(WindowSurface& window, const PickEntries& table, std::uint32_t i, std::int32_t row, bool highlighted) {
    char line[kLineWidth];
    std::fill(std::begin(line), std::end(line), ' ');
    std::string_view code = table.codeAt(i).substr(0, kLineWidth);
    std::string_view text = table.textAt(i).substr(0, kTextLength);
    std::copy(code.begin(), code.end(), line);
    std::copy(text.begin(), text.end(), line + kTextColumn);
    window.writeCells(line, kLineWidth, kLineColumn, row, highlighted ? attr::kEditing : attr::kLabel);
}

void drawList(WindowSurface& window, const PickEntries& table, const ListPosition& at) {
    for (std::uint32_t r = 0; r < kListRows; ++r) {
        const std::int32_t row = kFirstListRow + static_cast<std::int32_t>(r);
        const std::uint32_t i = at.firstShown + r;
        if (i < at.shown)
            drawEntry(window, table, i, row, i == at.selection);
        else
            window.fillRow(' ', 1, row, kWidth - 2, attr::kHeading);
    }
}

void drawTitle(WindowSurface& window, std::string_view title) {
    const std::string shown = " " + std::string(title.substr(0, kFrameTextRoom - 2)) + " ";
    window.drawText(shown.c_str(), kTitleColumn, 0, attr::kHeading);
}

// "12 of 1,088" on the bottom frame line, after the frame is drawn again
// under the last count (a shorter count leaves no digits behind).
void drawShownCount(WindowSurface& window, const PickEntries& table, std::uint32_t shown) {
    const std::int32_t bottom = static_cast<std::int32_t>(kHeight) - 1;
    drawHeadedFrame(window, FrameInside::Kept);
    const std::string count = " " + groupedNumber(shown) + " of " + groupedNumber(table.entryCount()) + " ";
    const auto column = static_cast<std::int32_t>(kWidth - 2 - count.size());
    window.drawText(count.c_str(), column, bottom, attr::kHeading);
}

void move(KeyCode key, ListPosition& at) {
    switch (key) {
    case key::kUp:
        if (at.selection > 0) {
            --at.selection;
            at.firstShown = std::min(at.firstShown, at.selection);
        }
        break;
    case key::kDown:
        if (at.selection + 1 < at.shown) {
            ++at.selection;
            if (at.firstShown + kListRows <= at.selection) ++at.firstShown;
        }
        break;
    case key::kPageUp:
        if (at.firstShown > 0) {
            at.firstShown = at.firstShown > kListRows ? at.firstShown - kListRows : 0;
            at.selection = at.firstShown;
        }
        break;
    case key::kPageDown:
        if (at.firstShown + kListRows < at.shown) {
            at.firstShown += kListRows;
            at.selection = at.firstShown;
        }
        break;
    default: break;
    }
}

std::unique_ptr<TextField> makeFilterField(DialogWindow& dialog, std::string_view startFilter) {
    TextField::Options options;
    options.normalAttr = attr::kLabel;
    options.editAttr = attr::kEditing;
    options.maxLength = kFilterLength;
    options.upperCase = true;
    auto field = std::make_unique<TextField>(dialog.fieldWindow(2, 1, kFilterLength), options);
    field->setText(startFilter);
    return field;
}

}  // namespace

std::string pickFromTable(Surface& screen, PickEntries& table, std::string_view title, std::string_view startFilter) {
    DialogWindow dialog(screen, kLeft, kTop, kWidth, kHeight);
    std::unique_ptr<TextField> filterField = makeFilterField(dialog, startFilter);

    std::optional<std::string> lastFilter;  // none yet: the first pass always filters
    ListPosition at;
    for (;;) {
        std::string filterText = filterField->getText();
        if (filterText != lastFilter) {
            at.shown = table.filter(filterText);
            at.selection = at.firstShown = 0;
            lastFilter = std::move(filterText);
            drawShownCount(dialog.window(), table, at.shown);
            drawTitle(dialog.window(), title);
        }
        drawList(dialog.window(), table, at);
        // One key at a time, so the list narrows (or widens again) with
        // every character typed or rubbed out.
        const KeyCode key = filterField->editOneKey();
        if (helpOnF1(key, "F6")) continue;
        if (key == key::kEscape) return {};
        if (key == key::kEnter) return std::string(table.codeAt(at.selection));
        move(key, at);
    }
}

}  // namespace vx
