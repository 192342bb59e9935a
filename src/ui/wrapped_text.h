// Text laid out over the rows of a window: words kept whole where they fit,
// a word longer than a row (a long path) cut across rows, so that nothing
// of a message is lost at the window's edge.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

std::vector<std::string> wrapWords(std::string_view text, std::size_t width);

}  // namespace vx
