#include "base/phone_number.h"

namespace vx {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSeparator(char c) { return c == ' ' || c == '-' || c == '.' || c == '/' || c == '(' || c == ')'; }

bool threeDigits(std::string_view text) {
    return text.size() == 3 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]);
}

PhoneNumber refused(std::string_view problem) { return {{}, problem}; }

}  // namespace

PhoneNumber normalisePhoneNumber(std::string_view text, std::string_view defaultAreaCode) {
    std::string digits;
    bool plus = false;
    for (char c : text) {
        if (isDigit(c)) {
            digits += c;
        } else if (c == '+' && digits.empty() && !plus) {
            plus = true;
        } else if (!isSeparator(c)) {
            return refused("holds a character other than digits, blanks, '-', '.', '/', '(', ')' and a leading '+'");
        }
        // Nothing a telephone number could be is this long; stop before a
        // runaway field makes a big string.
        if (digits.size() > 11) {
            return refused("has more than 11 digits");
        }
    }
    if (plus && (digits.size() != 11 || digits[0] != '1')) {
        return refused("is not a North American number (+1 and ten digits)");
    }
    if (digits.size() == 11 && digits[0] == '1') {
        digits.erase(0, 1);
    }
    if (digits.size() == 10) {
        return {digits, {}};
    }
    if (digits.size() == 7) {
        if (!threeDigits(defaultAreaCode)) {
            return refused("has seven digits and no area code");
        }
        return {std::string(defaultAreaCode) + digits, {}};
    }
    return refused("does not have ten digits (or seven with an area code)");
}

}  // namespace vx
