// Key codes: an ordinary key is its character (high byte 0), an extended key
// is the keyboard's scan code times 256, and 0 means no key was waiting.
// The console's key decoder produces them and the screens act on them, so
// both name them from this one list.
#pragma once

#include <cstdint>

namespace vx {

using KeyCode = std::uint16_t;

namespace key {
inline constexpr KeyCode kNone = 0x0000;
inline constexpr KeyCode kBackspace = 0x0008;
inline constexpr KeyCode kTab = 0x0009;
inline constexpr KeyCode kCtrlEnter = 0x000A;
inline constexpr KeyCode kEnter = 0x000D;
inline constexpr KeyCode kEscape = 0x001B;
inline constexpr KeyCode kSpace = 0x0020;
inline constexpr KeyCode kShiftTab = 0x0F00;
inline constexpr KeyCode kAltY = 0x1500;
inline constexpr KeyCode kAltZ = 0x2C00;
inline constexpr KeyCode kAltX = 0x2D00;
inline constexpr KeyCode kF1 = 0x3B00;  // F1 to F10 follow in order
inline constexpr KeyCode kF2 = 0x3C00;
inline constexpr KeyCode kF3 = 0x3D00;
inline constexpr KeyCode kF4 = 0x3E00;
inline constexpr KeyCode kF5 = 0x3F00;
inline constexpr KeyCode kF6 = 0x4000;
inline constexpr KeyCode kF7 = 0x4100;
inline constexpr KeyCode kF9 = 0x4300;
inline constexpr KeyCode kF10 = 0x4400;
inline constexpr KeyCode kHome = 0x4700;
inline constexpr KeyCode kUp = 0x4800;
inline constexpr KeyCode kPageUp = 0x4900;
inline constexpr KeyCode kLeft = 0x4B00;
inline constexpr KeyCode kRight = 0x4D00;
inline constexpr KeyCode kEnd = 0x4F00;
inline constexpr KeyCode kDown = 0x5000;
inline constexpr KeyCode kPageDown = 0x5100;
inline constexpr KeyCode kInsert = 0x5200;
inline constexpr KeyCode kDelete = 0x5300;
inline constexpr KeyCode kCtrlF5 = 0x6200;
inline constexpr KeyCode kAltF1 = 0x6800;
inline constexpr KeyCode kAltF2 = 0x6900;
inline constexpr KeyCode kAltF3 = 0x6A00;
inline constexpr KeyCode kAltF4 = 0x6B00;
inline constexpr KeyCode kAltF5 = 0x6C00;
inline constexpr KeyCode kAltF9 = 0x7000;
inline constexpr KeyCode kAltF10 = 0x7100;
inline constexpr KeyCode kCtrlRight = 0x7400;
inline constexpr KeyCode kCtrlPageDown = 0x7600;
inline constexpr KeyCode kCtrlHome = 0x7700;
inline constexpr KeyCode kCtrlPageUp = 0x8400;
}  // namespace key

}  // namespace vx
