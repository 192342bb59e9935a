// Key codes: an ordinary key is its character (high byte 0), an extended key
// is the keyboard's scan code times 256, and 0 means no key was waiting.
// Every code the program knows is written here once: the keys with a code
// of their own for each modifier (function keys, cursor block) in one table,
// the Alt and Ctrl forms of characters in two functions, and the names the
// screens use made from them. The key decoder, the terminfo key list and
// the screens' key tables all take their codes from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vx {

using KeyCode = std::uint16_t;

namespace key {

constexpr KeyCode extended(std::uint8_t scanCode) { return static_cast<KeyCode>(scanCode << 8); }
constexpr bool isExtended(KeyCode code) { return code != 0 && (code & 0xFF) == 0; }
// The characters a text field takes as typed text.
constexpr bool isPrintable(KeyCode code) { return code >= 0x20 && code <= 0x7F; }

// Keys whose every modified form has a scan code of its own.
enum class Special : std::uint8_t {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
};
inline constexpr std::size_t kSpecialCount = 22;
static_assert(static_cast<std::size_t>(Special::Delete) + 1 == kSpecialCount);

enum class Modifier : std::uint8_t { None, Shift, Ctrl, Alt };

struct SpecialScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

// In the order of Special. The cursor block has no Shift codes of its own.
inline constexpr std::array<SpecialScanCodes, kSpecialCount> kSpecialScanCodes = {{
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},  // F1-F3
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},  // F4-F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},  // F7-F9
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},  // F10-F12
    {0x47, 0x47, 0x77, 0x97},                                                      // Home
    {0x48, 0x48, 0x8D, 0x98},                                                      // Up
    {0x49, 0x49, 0x84, 0x99},                                                      // PgUp
    {0x4B, 0x4B, 0x73, 0x9B},                                                      // Left
    {0x4D, 0x4D, 0x74, 0x9D},                                                      // Right
    {0x4F, 0x4F, 0x75, 0x9F},                                                      // End
    {0x50, 0x50, 0x91, 0xA0},                                                      // Down
    {0x51, 0x51, 0x76, 0xA1},                                                      // PgDn
    {0x52, 0x52, 0x92, 0xA2},                                                      // Ins
    {0x53, 0x53, 0x93, 0xA3},                                                      // Del
}};

constexpr KeyCode special(Special which, Modifier modifier = Modifier::None) {
    const SpecialScanCodes& codes = kSpecialScanCodes[static_cast<std::size_t>(which)];
    switch (modifier) {
    case Modifier::Shift: return extended(codes.shift);
    case Modifier::Ctrl: return extended(codes.ctrl);
    case Modifier::Alt: return extended(codes.alt);
    case Modifier::None: break;
    }
    return extended(codes.plain);
}

// The function key F(n + 1), n from 0 to 11.
constexpr KeyCode functionKey(int n, Modifier modifier = Modifier::None) {
    return special(static_cast<Special>(n), modifier);
}

inline constexpr KeyCode kNone = 0x0000;
inline constexpr KeyCode kCtrlC = 0x0003;  // raw mode makes it a byte, not a signal
inline constexpr KeyCode kCtrlL = 0x000C;  // repaints (the terminal console takes it)
inline constexpr KeyCode kCtrlZ = 0x001A;  // suspends (the terminal console takes it)
inline constexpr KeyCode kBackspace = 0x0008;
inline constexpr KeyCode kTab = 0x0009;
inline constexpr KeyCode kCtrlEnter = 0x000A;  // LF, which Ctrl-J sends too
inline constexpr KeyCode kEnter = 0x000D;
inline constexpr KeyCode kEscape = 0x001B;
inline constexpr KeyCode kSpace = 0x0020;
// A left click of the mouse (when the program takes the mouse): no PC key
// has this scan code. The console keeps the clicked cell beside the key.
inline constexpr KeyCode kMouseClick = 0xFD00;
inline constexpr KeyCode kDeleteCharacter = 0x007F;  // what Ctrl-Backspace gives

inline constexpr KeyCode kF1 = special(Special::F1);
inline constexpr KeyCode kF2 = special(Special::F2);
inline constexpr KeyCode kF3 = special(Special::F3);
inline constexpr KeyCode kF4 = special(Special::F4);
inline constexpr KeyCode kF5 = special(Special::F5);
inline constexpr KeyCode kF6 = special(Special::F6);
inline constexpr KeyCode kF7 = special(Special::F7);
inline constexpr KeyCode kF8 = special(Special::F8);
inline constexpr KeyCode kF9 = special(Special::F9);
inline constexpr KeyCode kF10 = special(Special::F10);
inline constexpr KeyCode kF11 = special(Special::F11);
inline constexpr KeyCode kF12 = special(Special::F12);
inline constexpr KeyCode kHome = special(Special::Home);
inline constexpr KeyCode kUp = special(Special::Up);
inline constexpr KeyCode kPageUp = special(Special::PageUp);
inline constexpr KeyCode kLeft = special(Special::Left);
inline constexpr KeyCode kRight = special(Special::Right);
inline constexpr KeyCode kEnd = special(Special::End);
inline constexpr KeyCode kDown = special(Special::Down);
inline constexpr KeyCode kPageDown = special(Special::PageDown);
inline constexpr KeyCode kInsert = special(Special::Insert);
inline constexpr KeyCode kDelete = special(Special::Delete);

namespace detail {

// The scan codes of the letter keys, A to Z.
inline constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

constexpr bool isLetter(KeyCode c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The row of kSpecialScanCodes whose plain code is this, or kSpecialCount.
constexpr std::size_t specialRow(KeyCode plain) {
    for (std::size_t i = 0; i < kSpecialCount; ++i)
        if (extended(kSpecialScanCodes[i].plain) == plain) return i;
    return kSpecialCount;
}

constexpr KeyCode modifiedSpecial(KeyCode plain, Modifier modifier) {
    std::size_t row = specialRow(plain);
    return row < kSpecialCount ? special(static_cast<Special>(row), modifier) : kNone;
}

}  // namespace detail

// The key typed with Alt: a special key's Alt code, or the Alt code of a
// character key (Alt-X is 0x2D00, either case); kNone when the PC keyboard
// has no such key.
constexpr KeyCode withAlt(KeyCode key) {
    if (isExtended(key)) return detail::modifiedSpecial(key, Modifier::Alt);
    if (detail::isLetter(key)) return extended(detail::kLetterScanCodes[(key | 0x20) - 'a']);
    if (key >= '1' && key <= '9') return extended(static_cast<std::uint8_t>(0x78 + (key - '1')));
    switch (key) {
    case '0': return extended(0x81);
    case '-': return extended(0x82);
    case '=': return extended(0x83);
    case '[': return extended(0x1A);
    case ']': return extended(0x1B);
    case ';': return extended(0x27);
    case '\'': return extended(0x28);
    case '`': return extended(0x29);
    case '\\': return extended(0x2B);
    case ',': return extended(0x33);
    case '.': return extended(0x34);
    case '/': return extended(0x35);
    case kEnter: return extended(0x1C);
    case kTab: return extended(0xA5);
    case kEscape: return extended(0x01);
    case kBackspace:
    case kDeleteCharacter: return extended(0x0E);
    default: return kNone;
    }
}

// The key typed with Ctrl: a special key's Ctrl code, a letter's control
// character, or the PC's codes for Ctrl with Enter, Tab, Backspace and 2;
// kNone when there is none.
constexpr KeyCode withCtrl(KeyCode key) {
    if (isExtended(key)) return detail::modifiedSpecial(key, Modifier::Ctrl);
    if (detail::isLetter(key)) return static_cast<KeyCode>(key & 0x1F);
    switch (key) {
    case kEnter: return kCtrlEnter;
    case kTab: return extended(0x94);
    case kBackspace: return kDeleteCharacter;
    case '2':
    case '@': return extended(0x03);  // NUL on the terminal
    default: return kNone;
    }
}

// The key typed with Shift: a special key's Shift code (the cursor block
// keeps its plain one), Shift-Tab, or the upper-case letter.
constexpr KeyCode withShift(KeyCode key) {
    if (isExtended(key)) return detail::modifiedSpecial(key, Modifier::Shift);
    if (key == kTab) return extended(0x0F);
    if (key >= 'a' && key <= 'z') return static_cast<KeyCode>(key - 'a' + 'A');
    return key;
}

inline constexpr KeyCode kShiftTab = withShift(kTab);
inline constexpr KeyCode kAltX = withAlt('x');
inline constexpr KeyCode kAltY = withAlt('y');
inline constexpr KeyCode kAltZ = withAlt('z');
inline constexpr KeyCode kCtrlF5 = withCtrl(kF5);
inline constexpr KeyCode kAltF1 = withAlt(kF1);
inline constexpr KeyCode kAltF2 = withAlt(kF2);
inline constexpr KeyCode kAltF3 = withAlt(kF3);
inline constexpr KeyCode kAltF4 = withAlt(kF4);
inline constexpr KeyCode kAltF5 = withAlt(kF5);
inline constexpr KeyCode kAltF9 = withAlt(kF9);
inline constexpr KeyCode kAltF10 = withAlt(kF10);
inline constexpr KeyCode kCtrlRight = withCtrl(kRight);
inline constexpr KeyCode kCtrlHome = withCtrl(kHome);
inline constexpr KeyCode kCtrlPageUp = withCtrl(kPageUp);
inline constexpr KeyCode kCtrlPageDown = withCtrl(kPageDown);

// The codes the screens' key tables are written against; the modified
// forms above must come out as the PC keyboard gives them.
static_assert(kF1 == 0x3B00 && kF10 == 0x4400 && kF11 == 0x8500 && kF12 == 0x8600);
static_assert(kShiftTab == 0x0F00 && kAltY == 0x1500 && kAltZ == 0x2C00 && kAltX == 0x2D00);
static_assert(kCtrlF5 == 0x6200 && kAltF1 == 0x6800 && kAltF5 == 0x6C00 && kAltF10 == 0x7100);
static_assert(kCtrlRight == 0x7400 && kCtrlPageDown == 0x7600 && kCtrlHome == 0x7700 && kCtrlPageUp == 0x8400);

}  // namespace key

}  // namespace vx
