#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vx {

// The letters a-z as A-Z; every other byte unchanged, whatever the locale.
constexpr char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares exactly n characters, folding only a-z to A-Z; does not stop at NUL.
int compareNoCase(const char* a, const char* b, std::size_t n);
// Position of the first case-blind occurrence of pattern in text.
std::optional<std::size_t> findNoCase(std::string_view text, std::string_view pattern);
// Same length and the same characters, folding only a-z to A-Z.
bool equalNoCase(std::string_view a, std::string_view b);

}  // namespace vx
