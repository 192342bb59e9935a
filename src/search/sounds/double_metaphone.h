// The Double Metaphone phonetic codes of a word (Lawrence Philips, 2000): a
// primary code for the most common pronunciation and an alternate one for
// another (Germanic, Slavic, Spanish, ...), each at most four characters of
// A F H J K L M N P R S T X 0 (0 for "th"). Two spellings that sound alike,
// such as SMITH and SMYTH or MEYER and MAIER, share a code.
#pragma once

#include <string>
#include <string_view>

namespace vx {

struct PhoneticCodes {
    std::string primary;
    std::string alternate;  // the same as primary when the word has no other
};

inline constexpr std::size_t kPhoneticCodeLength = 4;

// The codes of an upper-case word; bytes other than the letters A-Z are
// passed over as silent. A word with no sounding letter gets empty codes.
PhoneticCodes doubleMetaphone(std::string_view word);

// Whether two words share a code: any of the four pairings of their
// primary and alternate codes equal, an empty code matching nothing.
bool shareCode(const PhoneticCodes& a, const PhoneticCodes& b);

}  // namespace vx
