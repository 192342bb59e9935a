#include "base/platform/key_alternatives.h"

#include <array>

namespace vx::platform {

namespace {

using key::withAlt;

constexpr std::array<KeyAlternative, 17> kAlternatives = {{
    {withAlt('/'), key::kF1, "Alt-/"},
    {withAlt('q'), key::kF10, "Alt-Q"},
    {withAlt('1'), key::kAltF1, "Alt-1"},
    {withAlt('2'), key::kAltF2, "Alt-2"},
    {withAlt('3'), key::kAltF3, "Alt-3"},
    {withAlt('4'), key::kAltF4, "Alt-4"},
    {withAlt('5'), key::kAltF5, "Alt-5"},
    {withAlt('6'), withAlt(key::kF6), "Alt-6"},
    {withAlt('7'), withAlt(key::kF7), "Alt-7"},
    {withAlt('8'), withAlt(key::kF8), "Alt-8"},
    {withAlt('9'), key::kAltF9, "Alt-9"},
    {withAlt('0'), key::kAltF10, "Alt-0"},
    {withAlt('f'), key::kCtrlF5, "Alt-F"},
    {withAlt('u'), key::kCtrlPageUp, "Alt-U"},
    {withAlt('d'), key::kCtrlPageDown, "Alt-D"},
    {withAlt('h'), key::kCtrlHome, "Alt-H"},
    {withAlt('r'), key::kCtrlRight, "Alt-R"},
}};

}  // namespace

std::span<const KeyAlternative> keyAlternatives() { return kAlternatives; }

KeyCode meantKey(KeyCode decoded) {
    for (const KeyAlternative& alternative : kAlternatives)
        if (alternative.sent == decoded) return alternative.meant;
    return decoded;
}

}  // namespace vx::platform
