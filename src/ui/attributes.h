// The screen's look: PC text attributes (bits 0-3 foreground, 4-6
// background, 7 blink) and the code page 437 characters the frames use.
#pragma once

#include <cstdint>

namespace vx {

using Attribute = std::uint8_t;

namespace attr {
inline constexpr Attribute kBlack = 0x00;
inline constexpr Attribute kFrame = 0x01;       // frames of parts without the focus
inline constexpr Attribute kTitle = 0x07;       // the title line
inline constexpr Attribute kFocusFrame = 0x09;  // dialogs and the part with the focus
inline constexpr Attribute kListName = 0x0A;
inline constexpr Attribute kHeading = 0x0B;  // headings, prompts, separators, current label
inline constexpr Attribute kNotice = 0x0C;   // tag marks and notices
inline constexpr Attribute kLabel = 0x03;    // labels, field texts, details
inline constexpr Attribute kEditing = 0x70;  // the field being edited, highlighted entry
inline constexpr Attribute kBusy = 0x8C;     // blinking progress notices
}  // namespace attr

namespace glyph {
inline constexpr char kSide = '\xBA';       // double vertical line
inline constexpr char kTop = '\xDF';        // upper half block
inline constexpr char kBottom = '\xDC';     // lower half block
inline constexpr char kSeparator = '\xC4';  // single horizontal line
inline constexpr char kTagMark = '\x10';
}  // namespace glyph

}  // namespace vx
