#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vx {

// Compares exactly n characters, folding only a-z to A-Z; does not stop at NUL.
int compareNoCase(const char* a, const char* b, std::size_t n);
// Position of the first case-blind occurrence of pattern in text.
std::optional<std::size_t> findNoCase(std::string_view text, std::string_view pattern);

}  // namespace vx
