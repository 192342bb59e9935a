// The letters a listing database stores, against the text people type and
// the files they bring: stored texts are upper-case 7-bit ASCII, so a-z is
// upper-cased and a Latin letter with a diacritic becomes its base letter
// (É -> E, Ç -> C, Ø -> O) or letters (ß -> SS, Æ -> AE, Œ -> OE, Þ -> TH).
// The builder, the search form and the command-line search all fold with
// this one table, so a name typed as it is spelt finds the name as stored.
// Also here: the single-byte code pages CSV files come in, read as Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// What one character becomes in stored text: its folded letters (one or
// two; empty for a combining accent, which folds away with the letter it
// sits on), or nothing when it has no folding (control characters, and
// every character that is neither ASCII nor a Latin letter or a
// typographic blank, dash or apostrophe). ASCII 32-126 folds to itself,
// a-z upper-cased.
std::optional<std::string_view> foldLatin(char32_t codePoint);

// One UTF-8 character decoded from the start of text: its code point and
// its length in bytes, or a length of 0 when the bytes are not UTF-8 (a
// stray continuation byte, a cut or overlong sequence, a surrogate, a
// value past U+10FFFF).
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
Utf8Character decodeUtf8(std::string_view text);

// Appends the UTF-8 form of codePoint.
void appendUtf8(std::string& out, char32_t codePoint);

// A whole text folded: the stored text when every character folds, else
// the first character that does not (so the caller can refuse the text and
// name the character), or the byte offset of the first bytes that are not
// UTF-8.
struct FoldedText {
    enum class Outcome { Folded, Unfoldable, InvalidUtf8 };
    Outcome outcome = Outcome::Folded;
    std::string text;         // the folded text, when Folded
    char32_t unfoldable = 0;  // when Unfoldable
    std::size_t offset = 0;   // where the unfoldable or bad bytes start
    bool changed = false;     // when Folded: text differs from the input
    bool ok() const { return outcome == Outcome::Folded; }
};
FoldedText foldLatinUtf8(std::string_view utf8);

// The same for text in code page 437, the screen's character set (what the
// search form's fields hold); no text there is invalid.
FoldedText foldLatinCp437(std::string_view cp437);

// A character named for a message: the character itself between quotes
// and its code point, as 'É' (U+00C9); a control character by its code
// point alone.
std::string describeCharacter(char32_t codePoint);

// The character a byte of ISO 8859-1 (Latin-1) stands for: the byte's own
// value, as Unicode's first 256 code points are Latin-1's.
constexpr char32_t latin1ToUnicode(std::uint8_t byte) { return byte; }

// The character a byte of Windows code page 1252 stands for: Latin-1 but
// for 0x80-0x9F, which hold the euro sign, typographic quotes, dashes and a
// few letters (Š, Œ, Ž, Ÿ). The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give nothing.
std::optional<char32_t> cp1252ToUnicode(std::uint8_t byte);

}  // namespace vx
