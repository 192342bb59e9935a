#include "shell/exit_confirmation.h"

#include <algorithm>

#include "ui/context_help.h"
#include "ui/dialog.h"
#include "ui/keyboard.h"
#include "ui/text_field.h"

namespace vx {

namespace {

constexpr std::uint32_t kPasswordLength = 120;
// How long "Wrong password" stays before the dialog closes, unless a key
// ends it sooner.
constexpr std::uint32_t kWrongPasswordPause = 120;  // hundredths

// Said in place of the prompt, so the user knows why the program goes on;
// the next F10 asks again. A key ends the pause and is then read as usual
// (an F10 typed at once asks again).
void sayWrongPassword(DialogWindow& dialog) {
    dialog.window().fillRow(' ', 1, 2, dialog.window().width() - 2, attr::kFocusFrame);
    dialog.window().drawText("Wrong password", 9, 2, attr::kNotice);
    const std::uint32_t start = elapsedHundredths();
    while (elapsedHundredths() - start < kWrongPasswordPause) {
        if (keyWaiting()) break;
    }
}

bool askYesNo(DialogWindow& dialog) {
    dialog.drawPrompt("Exit software (Y/N)?", 6, 2);
    KeyCode key = readKey(true);
    while (helpOnF1(key, "F10")) key = readKey(true);
    return key == 'Y' || key == 'y';
}

bool askPassword(DialogWindow& dialog, std::string_view exitPassword) {
    dialog.drawPrompt("Password:", 2, 2);
    TextField::Options options;
    options.normalAttr = attr::kLabel;
    options.editAttr = attr::kEditing;
    // Room for the longest password the command line can give, so that
    // every password can be typed.
    options.maxLength = std::max<std::uint32_t>(kPasswordLength, static_cast<std::uint32_t>(exitPassword.size()));
    options.upperCase = true;
    options.masked = true;
    TextField field(dialog.fieldWindow(12, 2, 18), options);

    KeyCode key;
    do {
        key = field.edit(true);
        helpOnF1(key, "F10");
    } while (key != key::kEnter && key != key::kEscape);
    // The field drops trailing spaces from its text, so the password is
    // compared without them too; otherwise such a password could never be
    // typed.
    std::string_view expected = exitPassword.substr(0, exitPassword.find_last_not_of(' ') + 1);
    const bool answer = key == key::kEnter && field.getText() == expected;
    field.display();
    if (key == key::kEnter && !answer) sayWrongPassword(dialog);
    return answer;
}

}  // namespace

bool confirmExit(Surface& screen, std::string_view exitPassword) {
    DialogWindow dialog(screen, 24, 10, 32, 5);
    return exitPassword.empty() ? askYesNo(dialog) : askPassword(dialog, exitPassword);
}

}  // namespace vx
