// The character sets the builder's input comes in, and a field of it
// brought to the letters a database stores. Delimiters, quotes and line
// ends are the same bytes in all three, so rows are split before a field's
// bytes are read as characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/latin_folding.h"

namespace vx::mkdb {

enum class TextEncoding { Utf8, Latin1, Cp1252 };

// "utf8", "latin1" or "cp1252" (case and '-' ignored, so "UTF-8" and
// "ISO-8859-1" too); nothing for another name.
std::optional<TextEncoding> encodingNamed(std::string_view name);

// A field's bytes folded (see foldLatin), without its leading and trailing
// blanks and tabs. In Latin-1 and CP1252 every byte is a character, so
// only UTF-8 input can be InvalidUtf8; a CP1252 byte the code page leaves
// undefined is Unfoldable, reported as the C1 control of that value.
FoldedText foldField(std::string_view bytes, TextEncoding encoding);

// The bytes as UTF-8, for messages and the report; bytes that are not
// UTF-8 in UTF-8 input are shown as U+FFFD.
std::string toUtf8(std::string_view bytes, TextEncoding encoding);

}  // namespace vx::mkdb
