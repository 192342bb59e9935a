#include "base/latin_folding.h"

#include <array>
#include <cstdio>

#include "base/platform/terminal_charset.h"

namespace vx {

namespace {

// The printable ASCII characters as stored, indexed by their own value
// less 32: a-z upper-cased, the rest unchanged.
constexpr std::string_view kStoredAscii =
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~";

// U+00C0-U+017F, the letters of Latin-1 and Latin Extended-A: each one's
// folding, 16 to a row. Null for the two signs among them (× and ÷).
constexpr std::array<const char*, 0x180 - 0xC0> kLatinLetters = {
    // U+00C0: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "A",
    "A",
    "A",
    "A",
    "A",
    "A",
    "AE",
    "C",
    "E",
    "E",
    "E",
    "E",
    "I",
    "I",
    "I",
    "I",
    // U+00D0: Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "D",
    "N",
    "O",
    "O",
    "O",
    "O",
    "O",
    nullptr,
    "O",
    "U",
    "U",
    "U",
    "U",
    "Y",
    "TH",
    "SS",
    // U+00E0: à á â ã ä å æ ç è é ê ë ì í î ï
    "A",
    "A",
    "A",
    "A",
    "A",
    "A",
    "AE",
    "C",
    "E",
    "E",
    "E",
    "E",
    "I",
    "I",
    "I",
    "I",
    // U+00F0: ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    "D",
    "N",
    "O",
    "O",
    "O",
    "O",
    "O",
    nullptr,
    "O",
    "U",
    "U",
    "U",
    "U",
    "Y",
    "TH",
    "Y",
    // U+0100: Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "A",
    "A",
    "A",
    "A",
    "A",
    "A",
    "C",
    "C",
    "C",
    "C",
    "C",
    "C",
    "C",
    "C",
    "D",
    "D",
    // U+0110: Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "D",
    "D",
    "E",
    "E",
    "E",
    "E",
    "E",
    "E",
    "E",
    "E",
    "E",
    "E",
    "G",
    "G",
    "G",
    "G",
    // U+0120: Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "G",
    "G",
    "G",
    "G",
    "H",
    "H",
    "H",
    "H",
    "I",
    "I",
    "I",
    "I",
    "I",
    "I",
    "I",
    "I",
    // U+0130: İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "I",
    "I",
    "IJ",
    "IJ",
    "J",
    "J",
    "K",
    "K",
    "K",
    "L",
    "L",
    "L",
    "L",
    "L",
    "L",
    "L",
    // U+0140: ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "L",
    "L",
    "L",
    "N",
    "N",
    "N",
    "N",
    "N",
    "N",
    "N",
    "N",
    "N",
    "O",
    "O",
    "O",
    "O",
    // U+0150: Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "O",
    "O",
    "OE",
    "OE",
    "R",
    "R",
    "R",
    "R",
    "R",
    "R",
    "S",
    "S",
    "S",
    "S",
    "S",
    "S",
    // U+0160: Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "S",
    "S",
    "T",
    "T",
    "T",
    "T",
    "T",
    "T",
    "U",
    "U",
    "U",
    "U",
    "U",
    "U",
    "U",
    "U",
    // U+0170: Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ
    "U",
    "U",
    "U",
    "U",
    "W",
    "W",
    "Y",
    "Y",
    "Y",
    "Z",
    "Z",
    "Z",
    "Z",
    "Z",
    "Z",
    "S",
};

// Characters outside those blocks that turn up in names and addresses:
// Romanian letters, the capital sharp s, and the typographic blanks,
// dashes and apostrophes that word processors put in place of ASCII ones.
struct OtherFolding {
    char32_t codePoint;
    const char* folded;
};
constexpr OtherFolding kOtherFoldings[] = {
    {0x00A0, " "},                                                               // no-break space
    {0x0192, "F"},                                                               // ƒ
    {0x0218, "S"},  {0x0219, "S"}, {0x021A, "T"}, {0x021B, "T"},                 // Ș ș Ț ț
    {0x1E9E, "SS"},                                                              // ẞ
    {0x2010, "-"},  {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"},  // hyphens, dashes
    {0x2018, "'"},  {0x2019, "'"},                                               // single quotes, the apostrophe
    {0x202F, " "},                                                               // narrow no-break space
};

// Text decomposed into letter and accent (as some systems write file names
// and exports) carries the accent as a combining mark after its letter.
bool isCombiningMark(char32_t codePoint) { return codePoint >= 0x0300 && codePoint <= 0x036F; }

// Folds one character onto out, or says why it cannot be.
bool appendFolded(std::string& out, char32_t codePoint) {
    const std::optional<std::string_view> folded = foldLatin(codePoint);
    if (!folded) {
        return false;
    }
    out += *folded;
    return true;
}

}  // namespace

std::optional<std::string_view> foldLatin(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint <= 0x7E) {
        return kStoredAscii.substr(codePoint - 0x20, 1);
    }
    if (codePoint >= 0xC0 && codePoint < 0x180) {
        const char* folded = kLatinLetters[codePoint - 0xC0];
        return folded == nullptr ? std::nullopt : std::optional<std::string_view>(folded);
    }
    if (isCombiningMark(codePoint)) {
        return std::string_view();
    }
    for (const OtherFolding& other : kOtherFoldings) {
        if (other.codePoint == codePoint) {
            return std::string_view(other.folded);
        }
    }
    return std::nullopt;
}

Utf8Character decodeUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode's end are not
    // characters, however well formed their bytes.
    if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        return {};
    }
    return {codePoint, length};
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

FoldedText foldLatinUtf8(std::string_view utf8) {
    FoldedText result;
    result.text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Character character = decodeUtf8(utf8.substr(at));
        if (character.length == 0) {
            return {FoldedText::Outcome::InvalidUtf8, {}, 0, at, false};
        }
        if (!appendFolded(result.text, character.codePoint)) {
            return {FoldedText::Outcome::Unfoldable, {}, character.codePoint, at, false};
        }
        at += character.length;
    }
    result.changed = result.text != utf8;
    return result;
}

FoldedText foldLatinCp437(std::string_view cp437) {
    FoldedText result;
    result.text.reserve(cp437.size());
    for (std::size_t at = 0; at < cp437.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(cp437[at]);
        // Below 32 the code page has pictures, but in typed text those
        // bytes are control characters.
        const char32_t codePoint = byte < 0x20 ? byte : platform::cp437ToUnicode(byte);
        if (!appendFolded(result.text, codePoint)) {
            return {FoldedText::Outcome::Unfoldable, {}, codePoint, at, false};
        }
    }
    result.changed = result.text != cp437;
    return result;
}

std::string describeCharacter(char32_t codePoint) {
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) {
        return number;
    }
    std::string named = "'";
    appendUtf8(named, codePoint);
    return named + "' (" + number + ")";
}

std::optional<char32_t> cp1252ToUnicode(std::uint8_t byte) {
    // 0x80-0x9F; 0 marks the bytes the code page leaves undefined.
    static constexpr char16_t kHighControls[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    if (byte < 0x80 || byte >= 0xA0) {
        return latin1ToUnicode(byte);
    }
    const char16_t codePoint = kHighControls[byte - 0x80];
    return codePoint == 0 ? std::nullopt : std::optional<char32_t>(codePoint);
}

}  // namespace vx
