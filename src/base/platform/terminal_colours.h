// How a PC text attribute (bits 0-3 foreground, 4-6 background, 7 blink) is
// shown on a terminal with 16 colours, with 8, or with none.
#pragma once

#include <cstdint>

namespace vx::platform {

enum class ColourDepth { none, eight, sixteen };

// The terminal's number for a PC colour (0-15). The PC orders its colours
// black, blue, green, cyan, red, magenta, brown, grey; terminals swap blue
// with red and cyan with brown.
short terminalColour(int pcColour);

// The colour pair of a foreground (0-15) and background (0-7). Grey on
// black, the PC's normal attribute, is pair 0: the pair the terminal library
// draws with when none is chosen. Eight colours fold the bright foregrounds
// onto their dark ones (shown bold instead), so pairs stay under 64.
short pairNumber(int foreground, int background, ColourDepth depth);
int pairCount(ColourDepth depth);

struct CellLook {
    short pair = 0;
    bool bold = false;     // bright foreground without 16 colours
    bool reverse = false;  // a coloured background without colours
    bool blink = false;
};
CellLook cellLook(std::uint8_t attribute, ColourDepth depth);

// The attribute a colour terminal shows for one of the screen's. On black,
// dark blue, dark red and dark grey are hard to read on many terminals:
// each is shown as its bright colour (dark grey as light grey). The frame
// of the part with the focus (light blue, 0x09) is shown bright white, so
// that it stands apart from the other frames by more than a shade of
// blue. Other attributes, and every one on a coloured background, are
// shown as they are.
std::uint8_t legibleAttribute(std::uint8_t attribute);

}  // namespace vx::platform
