#include "base/platform/key_decoder.h"

#include <array>
#include <vector>

#include "base/platform/terminal_charset.h"

namespace vx::platform {

namespace {

constexpr char kEsc = '\x1b';

// xterm's modifier parameter is 1 plus these bits.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;  // taken as Alt

// A special key with its PC scan codes plain, with Shift, Ctrl and Alt.
struct SpecialKey {
    std::uint8_t plain, shift, ctrl, alt;
};

enum Special : int {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
    SpecialCount, NoSpecial = -1
};

constexpr std::array<SpecialKey, SpecialCount> kSpecialKeys = {{
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Ins
    {0x53, 0x53, 0x93, 0xA3},  // Del
}};

// Alt outranks Ctrl, which outranks Shift, as far as the PC has codes.
// NoSpecial has no code (0).
std::uint16_t specialCode(int special, int modifierParameter) {
    if (special == NoSpecial) {
        return 0;
    }
    const SpecialKey& k = kSpecialKeys[static_cast<std::size_t>(special)];
    int bits = modifierParameter > 1 ? modifierParameter - 1 : 0;
    std::uint8_t scan = k.plain;
    if (bits & (kAlt | kMeta)) {
        scan = k.alt;
    } else if (bits & kCtrl) {
        scan = k.ctrl;
    } else if (bits & kShift) {
        scan = k.shift;
    }
    return static_cast<std::uint16_t>(scan << 8);
}

// The number in `ESC [ n ~`.
int tildeSpecial(int number) {
    switch (number) {
    case 1: case 7: return Home;     // 7: rxvt
    case 2: return Insert;
    case 3: return Delete;
    case 4: case 8: return End;      // 8: rxvt
    case 5: return PageUp;
    case 6: return PageDown;
    case 11: return F1;              // 11-14: rxvt, older xterm
    case 12: return F2;
    case 13: return F3;
    case 14: return F4;
    case 15: return F5;
    case 17: return F6;
    case 18: return F7;
    case 19: return F8;
    case 20: return F9;
    case 21: return F10;
    case 23: return F11;
    case 24: return F12;
    default: return NoSpecial;
    }
}

// The final letter of `ESC [ 1 ; m X` and `ESC O X`.
int letterSpecial(char letter) {
    switch (letter) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'P': return F1;
    case 'Q': return F2;
    case 'R': return F3;
    case 'S': return F4;
    default: return NoSpecial;
    }
}

// ASCII only, whatever the locale says about the upper half.
bool isLower(std::uint8_t c) { return c >= 'a' && c <= 'z'; }
bool isUpper(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool isLetter(std::uint8_t c) { return isLower(c) || isUpper(c); }

std::uint16_t ctrlOf(std::uint8_t c) {
    return static_cast<std::uint16_t>(c & 0x1F);
}

// The key of a typed character: its code page 437 byte, or 0 when the code
// page lacks it.
std::uint16_t typedCharacter(char32_t codePoint) {
    int mapped = unicodeToCp437(codePoint);
    return mapped < 0 ? 0 : static_cast<std::uint16_t>(mapped);
}

// A character key with xterm modifiers, as sent by the modify-other-keys
// form `ESC [ 27 ; m ; c ~` and the `ESC [ c ; m u` form.
std::uint16_t characterWithModifiers(long character, int modifierParameter) {
    int bits = modifierParameter > 1 ? modifierParameter - 1 : 0;
    bool alt = bits & (kAlt | kMeta);
    bool ctrl = bits & kCtrl;
    bool shift = bits & kShift;
    switch (character) {
    case 13: return alt ? 0x1C00 : ctrl ? key::kCtrlEnter : key::kEnter;
    case 9: return alt ? 0xA500 : ctrl ? 0x9400 : shift ? key::kShiftTab : key::kTab;
    case 27: return alt ? 0x0100 : key::kEscape;
    case 8: case 127: return alt ? 0x0E00 : ctrl ? 0x007F : key::kBackspace;
    default: break;
    }
    if (character < 0x20 || character > 0x10FFFF) {
        return 0;
    }
    if (character < 0x80) {
        auto c = static_cast<std::uint8_t>(character);
        if (alt) {
            return altKeyCode(c);
        }
        if (ctrl && isLetter(c)) {
            return ctrlOf(c);
        }
        if (shift && isLower(c)) {
            return static_cast<std::uint16_t>(c - 'a' + 'A');
        }
        return c;
    }
    return typedCharacter(static_cast<char32_t>(character));
}

// The numbers of a control sequence's parameter string ("15;5" -> 15, 5);
// an empty field is 0. False when it holds anything but digits and ';'
// (private forms such as mouse reports, which the program does not use).
bool parseParameters(std::string_view text, std::vector<long>& numbers) {
    numbers.assign(1, 0);
    for (char c : text) {
        if (c == ';' || c == ':') {
            if (c == ':') {
                return false;
            }
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = numbers.back() * 10 + (c - '0');
            if (numbers.back() > 0x10FFFF) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// The bytes end inside an ESC [ or ESC O sequence. While more may come the
// caller waits; once nothing more came, ESC and the introducer alone were
// Alt and that character, and a longer broken sequence is dropped.
DecodedKey cutShort(std::string_view bytes, bool moreMayFollow) {
    if (moreMayFollow) {
        return {};
    }
    if (bytes.size() == 2) {
        return {true, altKeyCode(static_cast<std::uint8_t>(bytes[1])), 2};
    }
    return {true, 0, bytes.size()};
}

// The fixed sequences no template covers.
void addBuiltInSequences(KeyDecoder& decoder) {
    // The Linux console's F1 to F5.
    decoder.addSequence("\x1b[[A", key::kF1);
    decoder.addSequence("\x1b[[B", 0x3C00);
    decoder.addSequence("\x1b[[C", 0x3D00);
    decoder.addSequence("\x1b[[D", 0x3E00);
    decoder.addSequence("\x1b[[E", 0x3F00);
    // The Linux console sends Shift-F3 to Shift-F10 as its F13 to F20
    // (Shift-F1 and Shift-F2 come out as F11 and F12).
    const std::pair<const char*, std::uint16_t> shiftedF[] = {
        {"\x1b[25~", 0x5600}, {"\x1b[26~", 0x5700}, {"\x1b[28~", 0x5800}, {"\x1b[29~", 0x5900},
        {"\x1b[31~", 0x5A00}, {"\x1b[32~", 0x5B00}, {"\x1b[33~", 0x5C00}, {"\x1b[34~", 0x5D00},
    };
    for (const auto& [bytes, code] : shiftedF) {
        decoder.addSequence(bytes, code);
    }
    // Keypad keys in application mode.
    decoder.addSequence("\x1bOM", key::kEnter);
    decoder.addSequence("\x1bOX", '=');
    const char keypad[] = "*+,-./0123456789";
    for (int i = 0; keypad[i] != 0; ++i) {
        decoder.addSequence(std::string{kEsc, 'O', static_cast<char>('j' + i)},
                            static_cast<std::uint8_t>(keypad[i]));
    }
    // rxvt's Ctrl and Shift arrows.
    const std::pair<char, int> arrows[] = {{'a', Up}, {'b', Down}, {'c', Right}, {'d', Left}};
    for (auto [letter, special] : arrows) {
        decoder.addSequence(std::string{kEsc, 'O', letter}, specialCode(special, 1 + kCtrl));
        decoder.addSequence(std::string{kEsc, '[', letter}, specialCode(special, 1 + kShift));
    }
}

}  // namespace

std::uint16_t altKeyCode(std::uint8_t character) {
    // Scan codes of the letter rows, A to Z.
    static constexpr std::uint8_t kLetters[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    };
    std::uint8_t scan = 0;
    if (isLetter(character)) {
        scan = kLetters[(character | 0x20) - 'a'];
    } else if (character >= '1' && character <= '9') {
        scan = static_cast<std::uint8_t>(0x78 + (character - '1'));
    } else {
        switch (character) {
        case '0': scan = 0x81; break;
        case '-': scan = 0x82; break;
        case '=': scan = 0x83; break;
        case '[': scan = 0x1A; break;
        case ']': scan = 0x1B; break;
        case ';': scan = 0x27; break;
        case '\'': scan = 0x28; break;
        case '`': scan = 0x29; break;
        case '\\': scan = 0x2B; break;
        case ',': scan = 0x33; break;
        case '.': scan = 0x34; break;
        case '/': scan = 0x35; break;
        case '\r': scan = 0x1C; break;
        case '\t': scan = 0xA5; break;
        case 0x08: case 0x7F: scan = 0x0E; break;
        default: break;
        }
    }
    return static_cast<std::uint16_t>(scan << 8);
}

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
    addBuiltInSequences(*this);
}

void KeyDecoder::addSequence(std::string_view bytes, std::uint16_t code) {
    if (!bytes.empty()) {
        sequences_[std::string(bytes)] = code;
    }
}

std::size_t KeyDecoder::matchTable(std::string_view bytes, std::uint16_t& code, bool& longerPossible) const {
    std::size_t longest = 0;
    for (std::size_t n = 2; n <= bytes.size() && n <= kLongestSequence; ++n) {
        auto found = sequences_.find(bytes.substr(0, n));
        if (found != sequences_.end()) {
            longest = n;
            code = found->second;
        }
    }
    // Entries that start with all the bytes sort right after them.
    auto next = sequences_.upper_bound(bytes);
    longerPossible = next != sequences_.end() && next->first.size() > bytes.size() &&
                     std::string_view(next->first).substr(0, bytes.size()) == bytes;
    return longest;
}

DecodedKey KeyDecoder::decode(std::string_view bytes, bool moreMayFollow) const {
    if (bytes.empty()) {
        return {};
    }
    auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first == 0x1B) {
        return decodeEscape(bytes, moreMayFollow);
    }
    if (first >= 0x80) {
        return decodeHighByte(bytes, moreMayFollow);
    }
    switch (first) {
    case 0x00: return {true, 0x0300, 1};  // Ctrl-@, as the PC reports Ctrl-2
    case 0x7F: return {true, key::kBackspace, 1};
    default: return {true, first, 1};
    }
}

DecodedKey KeyDecoder::decodeEscape(std::string_view bytes, bool moreMayFollow) const {
    if (bytes.size() == 1) {
        return moreMayFollow ? DecodedKey{} : DecodedKey{true, key::kEscape, 1};
    }
    std::uint16_t tableCode = 0;
    bool longerPossible = false;
    std::size_t matched = matchTable(bytes, tableCode, longerPossible);
    if (longerPossible && moreMayFollow) {
        return {};
    }
    if (matched > 0) {
        return {true, tableCode, matched};
    }
    char second = bytes[1];
    if (second == '[') {
        return decodeControlSequence(bytes, moreMayFollow);
    }
    if (second == 'O') {
        return decodeSingleShift(bytes, moreMayFollow);
    }
    if (second == kEsc) {
        // ESC before a special key's sequence: that key with Alt. A third ESC
        // means the first stands alone; deciding that here also keeps a long
        // run of ESC bytes from nesting one decode per byte.
        if (bytes.size() > 2 && bytes[2] == kEsc) {
            return {true, key::kEscape, 1};
        }
        DecodedKey inner = decode(bytes.substr(1), moreMayFollow);
        if (!inner.complete) {
            return {};
        }
        if (inner.length > 1 && inner.code != 0 && (inner.code & 0xFF) == 0) {
            for (int special = 0; special < SpecialCount; ++special) {
                if (specialCode(special, 1) == inner.code) {
                    return {true, specialCode(special, 1 + kAlt), inner.length + 1};
                }
            }
            return {true, inner.code, inner.length + 1};
        }
        return {true, key::kEscape, 1};
    }
    std::uint16_t alt = altKeyCode(static_cast<std::uint8_t>(second));
    if (alt != 0) {
        return {true, alt, 2};
    }
    return {true, key::kEscape, 1};
}

DecodedKey KeyDecoder::decodeControlSequence(std::string_view bytes, bool moreMayFollow) const {
    // ESC [ parameters (0x30-0x3F) intermediates (0x20-0x2F) final (0x40-0x7E).
    std::size_t at = 2;
    while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) {
        ++at;
    }
    std::size_t parametersEnd = at;
    // rxvt ends its modified keys with '$' (Shift), which is otherwise an
    // intermediate byte.
    bool rxvtShift = at < bytes.size() && bytes[at] == '$' && at > 2;
    if (!rxvtShift) {
        while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) {
            ++at;
        }
    }
    if (at >= bytes.size()) {
        return cutShort(bytes, moreMayFollow);
    }
    char final = bytes[at];
    std::size_t length = at + 1;
    if (!rxvtShift && (final < 0x40 || final > 0x7E)) {
        return {true, 0, at};  // not a sequence after all: drop what came
    }
    std::vector<long> p;
    if (!parseParameters(bytes.substr(2, parametersEnd - 2), p)) {
        return {true, 0, length};
    }
    auto modifier = [&](std::size_t index) { return p.size() > index ? static_cast<int>(p[index]) : 1; };
    switch (final) {
    case '~': {
        if (p[0] == 27 && p.size() >= 3) {
            return {true, characterWithModifiers(p[2], modifier(1)), length};
        }
        return {true, specialCode(tildeSpecial(static_cast<int>(p[0])), modifier(1)), length};
    }
    case '^': case '$': case '@': {
        int bits = final == '^' ? kCtrl : final == '$' ? kShift : kCtrl | kShift;
        return {true, specialCode(tildeSpecial(static_cast<int>(p[0])), 1 + bits), length};
    }
    case 'u':
        return {true, characterWithModifiers(p[0], modifier(1)), length};
    case 'Z':
        return {true, key::kShiftTab, length};
    default:
        return {true, specialCode(letterSpecial(final), modifier(1)), length};
    }
}

DecodedKey KeyDecoder::decodeSingleShift(std::string_view bytes, bool moreMayFollow) const {
    // ESC O, sometimes with a modifier in between (ESC O 5 P), then a letter.
    std::size_t at = 2;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) {
        ++at;
    }
    if (at >= bytes.size()) {
        return cutShort(bytes, moreMayFollow);
    }
    std::vector<long> p;
    parseParameters(bytes.substr(2, at - 2), p);
    int modifierParameter = p.back() > 1 ? static_cast<int>(p.back()) : 1;
    return {true, specialCode(letterSpecial(bytes[at]), modifierParameter), at + 1};
}

DecodedKey KeyDecoder::decodeHighByte(std::string_view bytes, bool moreMayFollow) const {
    auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (!utf8_) {
        return {true, typedCharacter(lead), 1};  // Latin-1 bytes are their code points
    }
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8) {
        return {true, 0, 1};  // a stray continuation byte
    }
    char32_t codePoint = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) {
            return moreMayFollow ? DecodedKey{} : DecodedKey{true, 0, bytes.size()};
        }
        auto next = static_cast<std::uint8_t>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            return {true, 0, i};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {true, typedCharacter(codePoint), length};
}

}  // namespace vx::platform
