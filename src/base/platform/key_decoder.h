// Turns the bytes a terminal sends into the PC key codes the program reads:
// an ordinary key is its code page 437 character, an extended key its scan
// code times 256.
//
// Terminals describe special keys with escape sequences that differ between
// families (xterm and the terminals that copy it, tmux and screen, the Linux
// console) and add modifiers with xterm's parameter (`ESC [ 15 ; 5 ~` is
// Ctrl-F5 everywhere that uses it). The decoder knows these forms, plus any
// sequences the caller adds from the terminal's own description. It is a
// pure function of the bytes: the caller owns the input buffer and the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/platform/console_keys.h"

namespace vx::platform {

struct DecodedKey {
    // False when the bytes are the start of a sequence that may still be
    // coming; the caller waits briefly for more and, when none arrives,
    // decodes again with moreMayFollow false.
    bool complete = false;
    // The key, or 0 when the bytes consumed are not a key the program has
    // (an unknown sequence, a character outside code page 437).
    KeyCode code = key::kNone;
    // Bytes consumed (at least 1 when complete).
    std::size_t length = 0;
};

class KeyDecoder {
public:
    // utf8: the terminal sends UTF-8; otherwise bytes above 0x7F are Latin-1.
    explicit KeyDecoder(bool utf8 = true);

    // Adds (or overrides) one exact sequence, e.g. from terminfo.
    void addSequence(std::string_view bytes, KeyCode code);

    // Decodes the key at the start of bytes (which must not be empty). A
    // key that stands in for one the terminal may not send comes out as
    // the key it stands for (key_alternatives.h).
    DecodedKey decode(std::string_view bytes, bool moreMayFollow) const;

private:
    DecodedKey decodeKey(std::string_view bytes, bool moreMayFollow) const;
    DecodedKey decodeEscape(std::string_view bytes, bool moreMayFollow) const;
    DecodedKey decodeControlSequence(std::string_view bytes, bool moreMayFollow) const;
    DecodedKey decodeSingleShift(std::string_view bytes, bool moreMayFollow) const;
    DecodedKey decodeHighByte(std::string_view bytes, bool moreMayFollow) const;
    // The length of the longest table entry the bytes start with (0 when
    // none); longerPossible when the bytes are the start of a longer entry.
    std::size_t matchTable(std::string_view bytes, KeyCode& code, bool& longerPossible) const;

    static constexpr std::size_t kLongestSequence = 32;

    bool utf8_;
    std::map<std::string, KeyCode, std::less<>> sequences_;
};

}  // namespace vx::platform
