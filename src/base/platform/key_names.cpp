#include "base/platform/key_names.h"

#include <array>
#include <cstdio>

namespace vx::platform {

namespace {

using key::Modifier;

// In the order of key::Special.
constexpr std::array<const char*, key::kSpecialCount> kSpecialNames = {
    "F1",  "F2",   "F3", "F4",   "F5",   "F6",    "F7",  "F8",   "F9",   "F10", "F11",
    "F12", "Home", "Up", "PgUp", "Left", "Right", "End", "Down", "PgDn", "Ins", "Del",
};

// Ctrl before Alt before Shift, as the PC gives at most one of them. The
// cursor block's Shift codes are its plain ones, so plain is tried first.
std::string specialName(KeyCode code) {
    constexpr std::pair<Modifier, const char*> kPrefixes[] = {
        {Modifier::None, ""},
        {Modifier::Ctrl, "Ctrl-"},
        {Modifier::Alt, "Alt-"},
        {Modifier::Shift, "Shift-"},
    };
    for (auto [modifier, prefix] : kPrefixes)
        for (std::size_t i = 0; i < key::kSpecialCount; ++i)
            if (key::special(static_cast<key::Special>(i), modifier) == code)
                return std::string(prefix) + kSpecialNames[i];
    return {};
}

// Alt with a letter, a digit or a punctuation key.
std::string altCharacterName(KeyCode code) {
    for (int c = 0x21; c < 0x7F; ++c) {
        if (c >= 'a' && c <= 'z') continue;  // named by the upper-case letter
        if (key::withAlt(static_cast<KeyCode>(c)) == code) return std::string("Alt-") + static_cast<char>(c);
    }
    return {};
}

std::string characterName(KeyCode code) {
    switch (code) {
    case key::kBackspace: return "Backspace";
    case key::kTab: return "Tab";
    case key::kCtrlEnter: return "Ctrl-Enter";
    case key::kEnter: return "Enter";
    case key::kEscape: return "Esc";
    case key::kSpace: return "Space";
    default: break;
    }
    if (code >= 1 && code <= 26) return std::string("Ctrl-") + static_cast<char>('A' + code - 1);
    if (code > 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
    return {};
}

}  // namespace

std::string keyName(KeyCode code) {
    std::string name;
    if (code == key::kShiftTab) return "Shift-Tab";
    if (key::isExtended(code)) {
        name = specialName(code);
        if (name.empty()) name = altCharacterName(code);
    } else {
        name = characterName(code);
    }
    if (!name.empty()) return name;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", code);
    return hex;
}

}  // namespace vx::platform
