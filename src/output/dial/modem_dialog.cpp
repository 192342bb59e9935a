#include "output/dial/modem_dialog.h"

#include <memory>

#include "search/listing_record.h"  // setField
#include "ui/choice_field.h"
#include "ui/dialog.h"
#include "ui/field_rows.h"
#include "ui/text_field.h"

namespace vx {
namespace {

constexpr std::int32_t kLabelX = 2;
constexpr std::int32_t kFieldX = 24;
constexpr const char* kPortChoices[] = {"COM1:", "COM2:", "COM3:", "COM4:"};
constexpr const char* kPatternCharacters = ",A#0123456789";
constexpr const char* kDigits = "0123456789";
constexpr const char* kExchangeCharacters = "0123456789, ";

enum Row : std::size_t { kPortRow, kLocalRow, kOwnAreaRow, kOtherAreaRow, kAreaCodeRow, kExchangesRow };

std::unique_ptr<Field> textField(DialogWindow& dialog, std::int32_t y, std::uint32_t width, std::uint32_t maxLength,
                                 const char* allowed, const char* text) {
    TextField::Options options;
    options.maxLength = maxLength;
    options.allowed = allowed;
    options.initialText = text;
    options.upperCase = true;
    return std::make_unique<TextField>(dialog.fieldWindow(kFieldX, y, width), options);
}

std::unique_ptr<Field> patternField(DialogWindow& dialog, std::int32_t y, const char* pattern) {
    return textField(dialog, y, 30, 30, kPatternCharacters, pattern);
}

void drawTexts(DialogWindow& dialog) {
    WindowSurface& window = dialog.window();
    dialog.drawPrompt("Configure Modem/Dialing", 18, 1);
    window.drawText("Press 'Escape' when finished", 16, 2, attr::kLabel);
    window.drawText("Use arrow keys to modify configuration", 11, 3, attr::kLabel);
    dialog.drawSeparator(4);
    window.drawText("(use a comma between prefixes)", 24, 11, attr::kLabel);
    dialog.drawPrompt("Special dialing characters:", 2, 12);
    window.drawText("A = Area code of number to be dialed", 6, 13, attr::kLabel);
    window.drawText("# = Remainder of number to be dialed", 6, 14, attr::kLabel);
    window.drawText(", = Short pause", 6, 15, attr::kLabel);
}

void storeDialling(const FieldRows& rows, DialSettings& dial) {
    dial.modemPort = static_cast<std::int32_t>(static_cast<const ChoiceField&>(rows.field(kPortRow)).getIndex()) + 1;
    setField(dial.localPrefix, rows.field(kLocalRow).getText());
    setField(dial.ownAreaPrefix, rows.field(kOwnAreaRow).getText());
    setField(dial.otherAreaPrefix, rows.field(kOtherAreaRow).getText());
    setField(dial.ownAreaCode, rows.field(kAreaCodeRow).getText());
    setField(dial.localExchanges, rows.field(kExchangesRow).getText());
}

}  // namespace

void runModemDialog(ProgramSettings& settings, Surface& screen) {
    DialSettings& dial = settings.dial;
    {
        DialogWindow dialog(screen, 10, 4, 60, 17);
        drawTexts(dialog);
        FieldRows rows(dialog.window());
        rows.add("Modem Port:", kLabelX, 5,
                 std::make_unique<ChoiceField>(dialog.fieldWindow(kFieldX, 5, 5), attr::kLabel, attr::kEditing,
                                               kPortChoices, static_cast<std::uint32_t>(dial.modemPort - 1)));
        rows.add("Local Dial Calls:", kLabelX, 6, patternField(dialog, 6, dial.localPrefix));
        rows.add("Same Area Calls:", kLabelX, 7, patternField(dialog, 7, dial.ownAreaPrefix));
        rows.add("Out-of-area Calls:", kLabelX, 8, patternField(dialog, 8, dial.otherAreaPrefix));
        rows.add("Your Area Code:", kLabelX, 9, textField(dialog, 9, 3, 3, kDigits, dial.ownAreaCode));
        rows.add("Local Prefixes:", kLabelX, 10,
                 textField(dialog, 10, 30, 1000, kExchangeCharacters, dial.localExchanges));
        rows.run({key::kEscape}, "ALTF2");
        storeDialling(rows, dial);
    }  // the fields go, then the screen under the dialog comes back
    settings.saveDialSettings();
}

}  // namespace vx
