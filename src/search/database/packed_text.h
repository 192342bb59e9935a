// The 40-symbol packing of format 1's address table: three symbols in two
// bytes, as the number s1 * 1600 + s2 * 40 + s3. Symbols: 0 end of text,
// 1 blank, 2 comma, 3 hyphen, 4-13 digits, 14-39 letters. The builder packs
// and the listing codec unpacks through this one alphabet.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// Packs text and its end symbol. A character outside the alphabet packs
// as a blank. A last pair whose second byte is zero is cut to its first
// byte, which unpacks the same.
std::string packText(std::string_view text);

// Unpacks a 40-symbol text (three symbols in every two bytes) into out,
// NUL-terminated and cut to fit; the text ends at its NUL symbol or at the
// end of the bytes. Returns the text's length.
std::size_t unpackText(std::span<const unsigned char> packed, char* out, std::size_t capacity);

}  // namespace vx
