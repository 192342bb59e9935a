#include "base/platform/terminal_colours.h"

namespace vx::platform {

short terminalColour(int pcColour) {
    int low = ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
    return static_cast<short>(low | (pcColour & 8));
}

short pairNumber(int foreground, int background, ColourDepth depth) {
    int colours = depth == ColourDepth::sixteen ? 16 : 8;
    int fg = depth == ColourDepth::sixteen ? foreground : foreground & 7;
    return static_cast<short>(background * colours + (fg ^ 7));
}

int pairCount(ColourDepth depth) {
    switch (depth) {
    case ColourDepth::sixteen: return 128;
    case ColourDepth::eight: return 64;
    case ColourDepth::none: break;
    }
    return 1;
}

CellLook cellLook(std::uint8_t attribute, ColourDepth depth) {
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    CellLook look;
    look.blink = (attribute & 0x80) != 0;
    look.bold = depth != ColourDepth::sixteen && (foreground & 8) != 0;
    if (depth == ColourDepth::none) {
        look.reverse = background != 0;
    } else {
        look.pair = pairNumber(foreground, background, depth);
    }
    return look;
}

std::uint8_t legibleAttribute(std::uint8_t attribute) {
    if ((attribute & 0x70) != 0) return attribute;
    const std::uint8_t blink = attribute & 0x80;
    switch (attribute & 0x0F) {
    case 0x01: return blink | 0x09;  // dark blue: light blue
    case 0x04: return blink | 0x0C;  // dark red: light red
    case 0x08: return blink | 0x07;  // dark grey: light grey
    case 0x09: return blink | 0x0F;  // the focused frame: bright white
    default: return attribute;
    }
}

}  // namespace vx::platform
