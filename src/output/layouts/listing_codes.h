// The two code tables of listings: publication year and employee size.
#pragma once

#include <string_view>

namespace vx {

// The year of a publication digit ('8' 1988, '9' 1989, '0' 1990 ... '7'
// 1997), or 0 when the code is not a decimal digit.
int publicationYear(char code);

// The employee-size text of a code, seven characters padded with spaces;
// empty for '0' (no size) and for anything that is not a digit.
std::string_view employeeSizeText(char code);

}  // namespace vx
