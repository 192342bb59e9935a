#include "output/print/output_dialog.h"

#include <memory>
#include <string>

#include "output/print/output_choices.h"
#include "search/listing_record.h"  // setField
#include "ui/choice_field.h"
#include "ui/dialog.h"
#include "ui/field_rows.h"
#include "ui/text_field.h"

namespace vx {
namespace {

constexpr std::int32_t kLabelX = 2;
constexpr std::int32_t kFieldX = 18;
constexpr std::uint32_t kFieldWidth = 30;
constexpr std::uint32_t kFileNameLength = sizeof(OutputSettings::outputFileName) - 1;
constexpr const char* kFileNameCharacters = ":\\_-.()0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

enum Row : std::size_t { kInputRow, kTargetRow, kFileRow, kPortRow, kLayoutRow, kSpacingRow };

std::unique_ptr<Field> choice(DialogWindow& dialog, std::int32_t y, std::span<const char* const> texts,
                              std::uint32_t initial) {
    return std::make_unique<ChoiceField>(dialog.fieldWindow(kFieldX, y, kFieldWidth), attr::kLabel, attr::kEditing,
                                         texts, initial);
}

std::unique_ptr<Field> fileNameField(DialogWindow& dialog, std::int32_t y, const char* fileName) {
    TextField::Options options;
    options.maxLength = kFileNameLength;
    options.allowed = kFileNameCharacters;
    options.initialText = fileName;
    options.upperCase = true;
    return std::make_unique<TextField>(dialog.fieldWindow(kFieldX, y, kFieldWidth), options);
}

std::uint32_t indexOf(const FieldRows& rows, Row row) {
    return static_cast<const ChoiceField&>(rows.field(row)).getIndex();
}

void storeChoices(const FieldRows& rows, OutputSettings& output) {
    output.printerPort = static_cast<std::int32_t>(indexOf(rows, kPortRow));
    output.inputFrom = static_cast<std::uint8_t>(indexOf(rows, kInputRow));
    output.format = static_cast<std::uint8_t>(indexOf(rows, kLayoutRow));
    output.outputTo = static_cast<std::uint8_t>(indexOf(rows, kTargetRow));
    output.spacing = static_cast<std::int32_t>(indexOf(rows, kSpacingRow));
    setField(output.outputFileName, rows.field(kFileRow).getText());
}

}  // namespace

bool runOutputDialog(ProgramSettings& settings, Surface& screen) {
    OutputSettings& output = settings.output;
    KeyCode key;
    {
        DialogWindow dialog(screen, 15, 5, 50, 12);
        dialog.drawPrompt("Print/Export/Count Records", 12, 1);
        dialog.window().drawText("Press 'Escape' to abort, 'F3' to output", 6, 2, attr::kLabel);
        dialog.window().drawText("Use arrow keys to modify configuration", 6, 3, attr::kLabel);
        dialog.drawSeparator(4);

        FieldRows rows(dialog.window());
        rows.add("Input from:", kLabelX, 5, choice(dialog, 5, kInputChoices, output.inputFrom));
        rows.add("Output to:", kLabelX, 6, choice(dialog, 6, kTargetChoices, output.outputTo));
        rows.add("  File:", kLabelX, 7, fileNameField(dialog, 7, output.outputFileName));
        rows.add("  Port:", kLabelX, 8,
                 choice(dialog, 8, kPortChoices, static_cast<std::uint32_t>(output.printerPort)));
        rows.add("Format:", kLabelX, 9, choice(dialog, 9, kLayoutChoices, output.format));
        rows.add("Spacing:", kLabelX, 10,
                 choice(dialog, 10, kSpacingChoices, static_cast<std::uint32_t>(output.spacing)));
        // Enter runs it too: it is the key people press to say "go".
        key = rows.run({key::kF3, key::kEnter, key::kEscape}, "F3");
        storeChoices(rows, output);
    }  // the fields go, then the screen under the dialog comes back
    settings.saveOutputSettings();
    return key == key::kF3 || key == key::kEnter;
}

}  // namespace vx
