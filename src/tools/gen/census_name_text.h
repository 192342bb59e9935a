// The census name lists of names/, compiled into the program: each is the
// list file's text, one upper-case name a line, the most common first.
#pragma once

#include <string_view>

namespace vx::gen {

std::string_view censusSurnameText();
std::string_view censusMaleNameText();
std::string_view censusFemaleNameText();

}  // namespace vx::gen
