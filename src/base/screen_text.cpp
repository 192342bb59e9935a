#include "base/screen_text.h"

#include "base/latin_folding.h"
#include "base/platform/terminal_charset.h"

namespace vx {

namespace {

// Whether a Latin-1 or Latin Extended-A letter is a small one: the
// folding gives capitals, and a title keeps its letters' case.
bool isSmallLatinLetter(char32_t c) {
    if (c >= 0xDF && c <= 0xFF) return c != 0xF7;
    if (c >= 0x100 && c <= 0x137) return c % 2 == 1;
    if (c >= 0x139 && c <= 0x148) return c % 2 == 0;
    if (c >= 0x14A && c <= 0x177) return c % 2 == 1;
    if (c >= 0x179 && c <= 0x17E) return c % 2 == 0;
    return c == 0x17F;
}

void appendFolded(std::string& title, std::string_view folded, bool small) {
    for (char c : folded) {
        title += (small && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

}  // namespace

std::string toScreenText(std::string_view utf8, std::string& error) {
    std::string title;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Character character = decodeUtf8(utf8.substr(at));
        if (character.length == 0) {
            error = "the title is not UTF-8 text";
            return {};
        }
        at += character.length;
        const char32_t c = character.codePoint;
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            error = "the title holds a control character";
            return {};
        }
        const int screen = platform::unicodeToCp437(c);
        if (screen >= 0) {
            title += static_cast<char>(screen);
            continue;
        }
        const std::optional<std::string_view> folded = foldLatin(c);
        if (!folded) {
            error = "the title holds " + describeCharacter(c) + ", which the screen cannot show";
            return {};
        }
        appendFolded(title, *folded, isSmallLatinLetter(c));
    }
    return title;
}

}  // namespace vx
