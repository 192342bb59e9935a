// Code page 437, the screen's character set, against Unicode: what the
// terminal is sent for each screen character, and which typed characters
// exist in the screen's set.
#pragma once

#include <cstdint>

namespace vx::platform {

// The Unicode character that looks like the code page 437 character. The
// control range 0x00-0x1F and 0x7F are the PC's pictures (0x10 is U+25BA),
// not control characters; 0x00 and 0xFF show as blanks.
char32_t cp437ToUnicode(std::uint8_t character);

// A plain ASCII character standing in for the code page 437 character, for
// terminals whose locale is not UTF-8: letters without their accents, lines
// as '|', '-' and '+', everything else without a likeness as '?'.
char asciiStandIn(std::uint8_t character);

// The code page 437 byte for a Unicode character, or -1 when the code page
// does not have it. ASCII maps to itself.
int unicodeToCp437(char32_t codePoint);

}  // namespace vx::platform
