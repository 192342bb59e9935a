// The database's title as the selection screen shows it: the screen's
// characters are code page 437, so the title typed in UTF-8 is stored in
// that code page, its characters kept where the code page has them and
// folded to their base letters where it has not.
#pragma once

#include <string>
#include <string_view>

namespace vx::mkdb {

// The title in code page 437, or an empty text and the reason in error
// (bytes that are not UTF-8, a control character, a character with
// neither a place in the code page nor a folding).
std::string screenTitle(std::string_view utf8, std::string& error);

}  // namespace vx::mkdb
