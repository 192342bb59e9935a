// Telephone numbers as people write them, brought to the ten digits the
// databases keep: a three-digit area code and a seven-digit number. The
// builder reads its input's numbers with this, the search form its Tel.
// No. row and the command-line search its --phone.
#pragma once

#include <string>
#include <string_view>

namespace vx {

// Either the ten digits (area code first) or why the text is not a
// telephone number.
struct PhoneNumber {
    std::string digits;        // ten digits when read, else empty
    std::string_view problem;  // the reason, when digits is empty
    bool ok() const { return !digits.empty(); }
    std::string_view areaCode() const { return std::string_view(digits).substr(0, 3); }
    std::string_view local() const { return std::string_view(digits).substr(3); }
};

// Reads (514) 555-1234, 514.555.1234, 514-555-1234, 514 555 1234,
// +1 514 555 1234, 1-514-555-1234 and 5145551234 alike: the digits with
// blanks, '-', '.', '/' and parentheses between them, an optional leading
// 1 or +1 (the North American country code) before ten digits. Seven
// digits alone take defaultAreaCode when it is three digits and are
// refused without it. The digits' values are not judged (whether a
// number can exist is the caller's question): only their count and the
// characters around them.
PhoneNumber normalisePhoneNumber(std::string_view text, std::string_view defaultAreaCode = {});

}  // namespace vx
