// Text typed in UTF-8 (a database's title on the command line) in the
// screen's characters, code page 437: its characters kept where the code
// page has them, and folded to their base letters where it has not, so
// that "Montréal listings" shows as typed.
#pragma once

#include <string>
#include <string_view>

namespace vx {

// The text in code page 437, or an empty text and the reason in error
// (bytes that are not UTF-8, a control character, a character with
// neither a place in the code page nor a folding), which names it as the
// title.
std::string toScreenText(std::string_view utf8, std::string& error);

}  // namespace vx
