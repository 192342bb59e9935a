// The 40-symbol packing of format 1's address table: three symbols in two
// bytes. Symbols: 0 end of text, 1 blank, 2 comma, 3 hyphen, 4-13 digits,
// 14-39 letters.
#pragma once

#include <string>
#include <string_view>

namespace vx::mkdb {

// Packs text and its end symbol. A last pair whose second byte is zero is
// cut to its first byte, which unpacks the same.
std::string packText(std::string_view text);

}  // namespace vx::mkdb
