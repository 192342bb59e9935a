#include "base/platform/key_decoder.h"

#include <array>
#include <optional>
#include <vector>

#include "base/latin_folding.h"
#include "base/platform/key_alternatives.h"
#include "base/platform/terminal_charset.h"

namespace vx::platform {

namespace {

constexpr char kEsc = '\x1b';

// xterm's modifier parameter is 1 plus these bits.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;  // taken as Alt

using key::Modifier;
using key::Special;

// A special key as a sequence names it, when it names one.
using MaybeSpecial = std::optional<Special>;

// Alt outranks Ctrl, which outranks Shift, as far as the PC has codes. A
// sequence that names no key gives 0.
KeyCode specialCode(MaybeSpecial special, int modifierParameter) {
    if (!special) {
        return key::kNone;
    }
    int bits = modifierParameter > 1 ? modifierParameter - 1 : 0;
    Modifier modifier = Modifier::None;
    if (bits & (kAlt | kMeta)) {
        modifier = Modifier::Alt;
    } else if (bits & kCtrl) {
        modifier = Modifier::Ctrl;
    } else if (bits & kShift) {
        modifier = Modifier::Shift;
    }
    return key::special(*special, modifier);
}

// The number in `ESC [ n ~`.
MaybeSpecial tildeSpecial(int number) {
    switch (number) {
    case 1:
    case 7: return Special::Home;  // 7: rxvt
    case 2: return Special::Insert;
    case 3: return Special::Delete;
    case 4:
    case 8: return Special::End;  // 8: rxvt
    case 5: return Special::PageUp;
    case 6: return Special::PageDown;
    case 11: return Special::F1;  // 11-14: rxvt, older xterm
    case 12: return Special::F2;
    case 13: return Special::F3;
    case 14: return Special::F4;
    case 15: return Special::F5;
    case 17: return Special::F6;
    case 18: return Special::F7;
    case 19: return Special::F8;
    case 20: return Special::F9;
    case 21: return Special::F10;
    case 23: return Special::F11;
    case 24: return Special::F12;
    default: return std::nullopt;
    }
}

// The final letter of `ESC [ 1 ; m X` and `ESC O X`.
MaybeSpecial letterSpecial(char letter) {
    switch (letter) {
    case 'A': return Special::Up;
    case 'B': return Special::Down;
    case 'C': return Special::Right;
    case 'D': return Special::Left;
    case 'H': return Special::Home;
    case 'F': return Special::End;
    case 'P': return Special::F1;
    case 'Q': return Special::F2;
    case 'R': return Special::F3;
    case 'S': return Special::F4;
    default: return std::nullopt;
    }
}

// ASCII only, whatever the locale says about the upper half.
bool isLower(std::uint8_t c) { return c >= 'a' && c <= 'z'; }
bool isUpper(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool isLetter(std::uint8_t c) { return isLower(c) || isUpper(c); }

// The key of a typed character: its code page 437 byte. A Latin letter the
// code page lacks (Ô, Ø, Ș) is the one letter it folds to, as the databases
// spell it; any other character the code page lacks is 0.
KeyCode typedCharacter(char32_t codePoint) {
    int mapped = unicodeToCp437(codePoint);
    if (mapped >= 0) return static_cast<KeyCode>(mapped);
    const std::optional<std::string_view> folded = codePoint > 0x7F ? foldLatin(codePoint) : std::nullopt;
    if (folded && folded->size() == 1) return static_cast<KeyCode>(static_cast<unsigned char>((*folded)[0]));
    return 0;
}

// A character key with xterm modifiers, as sent by the modify-other-keys
// form `ESC [ 27 ; m ; c ~` and the `ESC [ c ; m u` form.
KeyCode characterWithModifiers(long character, int modifierParameter) {
    int bits = modifierParameter > 1 ? modifierParameter - 1 : 0;
    bool alt = bits & (kAlt | kMeta);
    bool ctrl = bits & kCtrl;
    bool shift = bits & kShift;
    switch (character) {
    case key::kEnter: return alt ? key::withAlt(key::kEnter) : ctrl ? key::kCtrlEnter : key::kEnter;
    case key::kTab:
        return alt ? key::withAlt(key::kTab) : ctrl ? key::withCtrl(key::kTab) : shift ? key::kShiftTab : key::kTab;
    case key::kEscape: return alt ? key::withAlt(key::kEscape) : key::kEscape;
    case key::kBackspace:
    case key::kDeleteCharacter:
        return alt ? key::withAlt(key::kBackspace) : ctrl ? key::withCtrl(key::kBackspace) : key::kBackspace;
    default: break;
    }
    if (character < 0x20 || character > 0x10FFFF) {
        return 0;
    }
    if (character < 0x80) {
        auto c = static_cast<std::uint8_t>(character);
        if (alt) {
            return key::withAlt(c);
        }
        if (ctrl && isLetter(c)) {
            return key::withCtrl(c);
        }
        if (shift && isLower(c)) {
            return key::withShift(c);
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
        return {true, key::withAlt(static_cast<std::uint8_t>(bytes[1])), 2};
    }
    return {true, 0, bytes.size()};
}

// The fixed sequences no template covers.
void addBuiltInSequences(KeyDecoder& decoder) {
    // The Linux console's F1 to F5.
    for (int n = 0; n < 5; ++n) {
        decoder.addSequence(std::string{kEsc, '[', '[', static_cast<char>('A' + n)}, key::functionKey(n));
    }
    // The Linux console sends Shift-F3 to Shift-F10 as its F13 to F20
    // (Shift-F1 and Shift-F2 come out as F11 and F12).
    const std::pair<const char*, Special> shiftedF[] = {
        {"\x1b[25~", Special::F3}, {"\x1b[26~", Special::F4}, {"\x1b[28~", Special::F5}, {"\x1b[29~", Special::F6},
        {"\x1b[31~", Special::F7}, {"\x1b[32~", Special::F8}, {"\x1b[33~", Special::F9}, {"\x1b[34~", Special::F10},
    };
    for (const auto& [bytes, special] : shiftedF) {
        decoder.addSequence(bytes, specialCode(special, 1 + kShift));
    }
    // Keypad keys in application mode.
    decoder.addSequence("\x1bOM", key::kEnter);
    decoder.addSequence("\x1bOX", '=');
    const char keypad[] = "*+,-./0123456789";
    for (int i = 0; keypad[i] != 0; ++i) {
        decoder.addSequence(std::string{kEsc, 'O', static_cast<char>('j' + i)}, static_cast<std::uint8_t>(keypad[i]));
    }
    // rxvt's Ctrl and Shift arrows.
    const std::pair<char, Special> arrows[] = {
        {'a', Special::Up}, {'b', Special::Down}, {'c', Special::Right}, {'d', Special::Left}};
    for (auto [letter, special] : arrows) {
        decoder.addSequence(std::string{kEsc, 'O', letter}, specialCode(special, 1 + kCtrl));
        decoder.addSequence(std::string{kEsc, '[', letter}, specialCode(special, 1 + kShift));
    }
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) { addBuiltInSequences(*this); }

void KeyDecoder::addSequence(std::string_view bytes, KeyCode code) {
    if (!bytes.empty()) {
        sequences_[std::string(bytes)] = code;
    }
}

std::size_t KeyDecoder::matchTable(std::string_view bytes, KeyCode& code, bool& longerPossible) const {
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
    DecodedKey decoded = decodeKey(bytes, moreMayFollow);
    decoded.code = meantKey(decoded.code);
    return decoded;
}

DecodedKey KeyDecoder::decodeKey(std::string_view bytes, bool moreMayFollow) const {
    if (bytes.empty()) {
        return {};
    }
    auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first == static_cast<std::uint8_t>(kEsc)) {
        return decodeEscape(bytes, moreMayFollow);
    }
    if (first >= 0x80) {
        return decodeHighByte(bytes, moreMayFollow);
    }
    switch (first) {
    case 0x00: return {true, key::withCtrl('2'), 1};  // Ctrl-@, as the PC reports Ctrl-2
    case key::kDeleteCharacter: return {true, key::kBackspace, 1};
    default: return {true, first, 1};
    }
}

DecodedKey KeyDecoder::decodeEscape(std::string_view bytes, bool moreMayFollow) const {
    if (bytes.size() == 1) {
        return moreMayFollow ? DecodedKey{} : DecodedKey{true, key::kEscape, 1};
    }
    KeyCode tableCode = 0;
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
        DecodedKey inner = decodeKey(bytes.substr(1), moreMayFollow);
        if (!inner.complete) {
            return {};
        }
        if (inner.length > 1 && key::isExtended(inner.code)) {
            KeyCode alt = key::withAlt(inner.code);
            return {true, alt != key::kNone ? alt : inner.code, inner.length + 1};
        }
        return {true, key::kEscape, 1};
    }
    KeyCode alt = key::withAlt(static_cast<std::uint8_t>(second));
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
    case '^':
    case '$':
    case '@': {
        int bits = final == '^' ? kCtrl : final == '$' ? kShift : kCtrl | kShift;
        return {true, specialCode(tildeSpecial(static_cast<int>(p[0])), 1 + bits), length};
    }
    case 'u': return {true, characterWithModifiers(p[0], modifier(1)), length};
    case 'Z': return {true, key::kShiftTab, length};
    default: return {true, specialCode(letterSpecial(final), modifier(1)), length};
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
