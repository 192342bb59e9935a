#include "output/layouts/listing_codes.h"

namespace vx {

int publicationYear(char code) {
    if (code < '0' || code > '9') return 0;
    int digit = code - '0';
    // The digits run from 1988 to 1997, wrapping after 9.
    return digit >= 8 ? 1980 + digit : 1990 + digit;
}

std::string_view employeeSizeText(char code) {
    static constexpr std::string_view kTexts[10] = {
        "",        "1000+  ", "500-999", "100-499", "50-99  ",
        "20-49  ", "10-19  ", "6-9    ", "1-5    ", "Unknown",
    };
    if (code < '0' || code > '9') return {};
    return kTexts[code - '0'];
}

}  // namespace vx
