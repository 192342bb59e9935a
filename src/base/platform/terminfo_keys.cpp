#include "base/platform/terminfo_keys.h"

#include <array>
#include <vector>

namespace vx::platform {

namespace {

using key::Modifier;
using key::Special;

// The description's name of each special key, in the order of Special.
constexpr std::array<const char*, key::kSpecialCount> kPlainNames = {
    "kf1",  "kf2",   "kf3",   "kf4", "kf5",   "kf6",   "kf7",  "kf8",   "kf9", "kf10",  "kf11",
    "kf12", "khome", "kcuu1", "kpp", "kcub1", "kcuf1", "kend", "kcud1", "knp", "kich1", "kdch1",
};

// The cursor block's modified keys are ncurses' extended names: a stem and
// xterm's modifier parameter ("kLFT5" is Ctrl-Left). The function keys'
// modified names (kf13 and up) are numbered differently by each terminal,
// so they are left to the decoder's built-in forms.
struct CursorStem {
    Special key;
    const char* stem;
};
constexpr std::array<CursorStem, 10> kCursorStems = {{
    {Special::Home, "kHOM"},
    {Special::Up, "kUP"},
    {Special::PageUp, "kPRV"},
    {Special::Left, "kLFT"},
    {Special::Right, "kRIT"},
    {Special::End, "kEND"},
    {Special::Down, "kDN"},
    {Special::PageDown, "kNXT"},
    {Special::Insert, "kIC"},
    {Special::Delete, "kDC"},
}};

struct ModifierSuffix {
    Modifier modifier;
    const char* suffix;
};
constexpr std::array<ModifierSuffix, 2> kModifierSuffixes = {{
    {Modifier::Alt, "3"},
    {Modifier::Ctrl, "5"},
}};

struct NamedKey {
    std::string capability;
    KeyCode code;
};

std::vector<NamedKey> buildList() {
    std::vector<NamedKey> list;
    for (std::size_t i = 0; i < key::kSpecialCount; ++i)
        list.push_back({kPlainNames[i], key::special(static_cast<Special>(i))});
    list.push_back({"kcbt", key::kShiftTab});
    for (const CursorStem& cursor : kCursorStems)
        for (const ModifierSuffix& modifier : kModifierSuffixes)
            list.push_back({std::string(cursor.stem) + modifier.suffix, key::special(cursor.key, modifier.modifier)});
    return list;
}

}  // namespace

std::span<const TerminfoKey> terminfoKeys() {
    static const std::vector<NamedKey> named = buildList();
    static const std::vector<TerminfoKey> keys = [] {
        std::vector<TerminfoKey> list;
        for (const NamedKey& key : named) list.push_back({key.capability.c_str(), key.code});
        return list;
    }();
    return keys;
}

void addTerminfoKeys(KeyDecoder& decoder, TerminfoLookup lookup) {
    for (const TerminfoKey& key : terminfoKeys()) {
        std::string bytes = lookup(key.capability);
        if (bytes.size() >= 3 && bytes[0] == '\x1b') decoder.addSequence(bytes, key.code);
    }
}

}  // namespace vx::platform
