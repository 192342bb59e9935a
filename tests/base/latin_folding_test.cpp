/*
 * Checks the folding of accented Latin text to plain upper-case ASCII, from single characters up
 * to whole strings. foldLatin answers for one code point, while foldLatinUtf8 and foldLatinCp437
 * run over text and give back either the folded text or the outcome with the character that
 * stopped them. The UTF-8 and code page conversions are also tested on their own. Offsets in a
 * FoldedText count bytes of the input, not characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/latin_folding.h"

namespace vx {
namespace {

// Gives a missing folding a visible marker, so that it stays distinct from a folding to nothing:
// the combining accent 0x0301 yields an empty string, a tab yields the marker.
std::string fold(char32_t codePoint) {
    const auto folded = foldLatin(codePoint);
    return folded ? std::string(*folded) : std::string("<none>");
}

TEST(LatinFolding, FoldsEachCharacterToTheStoredLetters) {
    struct Case {
        char32_t codePoint;
        const char* stored;
    } cases[] = {
        {U'a', "A"},
        {U'z', "Z"},
        {U'A', "A"},
        {U'7', "7"},
        {U' ', " "},
        {U'~', "~"},
        {U'\'', "'"},
        {U'"', "\""},
        {U'É', "E"},
        {U'é', "E"},
        {U'Ç', "C"},
        {U'ç', "C"},
        {U'Ô', "O"},
        {U'ß', "SS"},
        {U'Æ', "AE"},
        {U'æ', "AE"},
        {U'Œ', "OE"},
        {U'œ', "OE"},
        {U'Ø', "O"},
        {U'ø', "O"},
        {U'Å', "A"},
        {U'Ñ', "N"},
        {U'Ü', "U"},
        {U'ÿ', "Y"},
        {U'Þ', "TH"},
        {U'Ð', "D"},
        {U'Ł', "L"},
        {U'Š', "S"},
        {U'ž', "Z"},
        {U'Ÿ', "Y"},
        {U'ı', "I"},
        {U'Ĳ', "IJ"},
        {U'ſ', "S"},
        {U'ș', "S"},
        {U'Ț', "T"},
        {U'ẞ', "SS"},
        {0x00A0, " "},
        {0x2019, "'"},
        {0x2013, "-"},
        {0x0301, ""},
        // No folding: controls, signs among the letters, other scripts.
        {U'\t', "<none>"},
        {0x7F, "<none>"},
        {0x85, "<none>"},
        {U'×', "<none>"},
        {U'÷', "<none>"},
        {U'€', "<none>"},
        {U'©', "<none>"},
        {U'Ж', "<none>"},
        {U'中', "<none>"},
        {0x201C, "<none>"},
        {0x1F600, "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fold(c.codePoint), c.stored) << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

TEST(LatinFolding, EveryLatinLetterFoldsToUpperCaseAscii) {
    // The range runs from À to ſ. The signs × (0xD7) and ÷ (0xF7) lie among these letters and must
    // have no folding.
    for (char32_t codePoint = 0xC0; codePoint < 0x180; ++codePoint) {
        const auto folded = foldLatin(codePoint);
        if (codePoint == U'×' || codePoint == U'÷') {
            EXPECT_FALSE(folded);
            continue;
        }
        // Has to stop the test on failure, since the lines below dereference the optional.
        ASSERT_TRUE(folded) << std::hex << static_cast<unsigned>(codePoint);
        // Checked separately because the loop below would pass on an empty folding without testing
        // a single character.
        EXPECT_FALSE(folded->empty());
        for (char c : *folded) EXPECT_TRUE(c >= 'A' && c <= 'Z') << std::hex << static_cast<unsigned>(codePoint);
    }
}

TEST(LatinFolding, FoldsUtf8Text) {
    // Some literals are split after a byte such as \x81 because a hex escape takes every hex digit
    // that follows it: the "a" of "al" would otherwise become part of the escape.
    struct Case {
        const char* input;
        const char* stored;
        bool changed;
    } cases[] = {
        {"MONTREAL", "MONTREAL", false},
        {"Montréal", "MONTREAL", true},
        {"MONTRÉAL", "MONTREAL", true},
        {"Straße", "STRASSE", true},
        {"Œuvre Ørsted Æsir", "OEUVRE ORSTED AESIR", true},
        {"Montre\xCC\x81"
         "al",
         "MONTREAL", true},  // e and a combining acute accent
        {"", "", false},
        {"O\xE2\x80\x99"
         "BRIEN",
         "O'BRIEN", true},
    };
    for (const Case& c : cases) {
        // A combining accent disappears while its base letter stays: "Montre", the two accent
        // bytes and "al" are ten bytes that fold to the eight letters of MONTREAL.
        const FoldedText folded = foldLatinUtf8(c.input);
        ASSERT_TRUE(folded.ok()) << c.input;
        EXPECT_EQ(folded.text, c.stored) << c.input;
        EXPECT_EQ(folded.changed, c.changed) << c.input;
    }
}

TEST(LatinFolding, NamesTheFirstCharacterWithoutAFolding) {
    // Both ™ and Ж lack a folding; the result must name the earlier one.
    const FoldedText folded = foldLatinUtf8("CAFÉ ™ Ж");
    EXPECT_EQ(folded.outcome, FoldedText::Outcome::Unfoldable);
    EXPECT_EQ(folded.unfoldable, U'™');
    EXPECT_EQ(folded.offset, 6u);  // after C, A, F, two bytes of É and a blank
    EXPECT_EQ(describeCharacter(folded.unfoldable), "'™' (U+2122)");
    // A control character is described by its number alone, without the quoted character that ™
    // gets.
    EXPECT_EQ(describeCharacter(U'\t'), "U+0009");
    EXPECT_EQ(describeCharacter(0x96), "U+0096");
}

TEST(LatinFolding, RefusesBytesThatAreNotUtf8) {
    struct Case {
        std::string input;
        // Where the faulty sequence starts, not where the fault shows: in "MONTR\xE9AL" the byte
        // 0xE9 at 5 announces a longer character, and the A at 6 breaks it.
        std::size_t offset;
    } cases[] = {
        {"MONTR\xE9"
         "AL",
         5},                      // Latin-1 é
        {"AB\x80", 2},            // a continuation byte alone
        {"\xC3", 0},              // cut short
        {"\xC0\xAF", 0},          // overlong '/'
        {"\xE0\x80\xAF", 0},      // overlong, three bytes
        {"OK\xED\xA0\x80", 2},    // a surrogate
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"\xC3\xA9\xC3", 2},      // good, then cut
    };
    for (const Case& c : cases) {
        const FoldedText folded = foldLatinUtf8(c.input);
        EXPECT_EQ(folded.outcome, FoldedText::Outcome::InvalidUtf8) << c.input;
        EXPECT_EQ(folded.offset, c.offset) << c.input;
    }
}

TEST(LatinFolding, Utf8RoundTripsEveryLength) {
    for (char32_t codePoint : {U'A', U'é', U'€', U'中', char32_t{0x1F600}, char32_t{0x10FFFF}}) {
        // Fresh for each code point, because appendUtf8 adds to the string and the length check
        // compares with its whole size. The values cover one byte (A) to four (U+10FFFF).
        std::string bytes;
        appendUtf8(bytes, codePoint);
        const Utf8Character decoded = decodeUtf8(bytes);
        EXPECT_EQ(decoded.codePoint, codePoint);
        EXPECT_EQ(decoded.length, bytes.size());
    }
}

TEST(LatinFolding, FoldsScreenText) {
    // Code page 437: 0x82 é, 0x80 Ç, 0xE1 ß, 0x92 Æ; 0xC4 a line, 0x09 a tab.
    const FoldedText folded = foldLatinCp437("caf\x82 \x80\xE1\x92");
    ASSERT_TRUE(folded.ok());
    EXPECT_EQ(folded.text, "CAFE CSSAE");
    // The refused character is reported in Unicode, already converted from the code page: byte
    // 0xC4 is the line U+2500 here, although Latin-1 has Ä at that value.
    EXPECT_EQ(foldLatinCp437("A\xC4").unfoldable, U'─');
    EXPECT_EQ(foldLatinCp437("A\tB").outcome, FoldedText::Outcome::Unfoldable);
}

TEST(LatinFolding, SingleByteCodePages) {
    EXPECT_EQ(latin1ToUnicode(0xE9), U'é');
    EXPECT_EQ(latin1ToUnicode(0x41), U'A');
    // Latin-1 bytes keep their value as code points, so 0x80 stays a control character, while code
    // page 1252 below has the euro sign there.
    EXPECT_EQ(latin1ToUnicode(0x80), char32_t{0x80});
    struct Case {
        std::uint8_t byte;
        std::optional<char32_t> codePoint;
    } cases[] = {
        {0x41, U'A'},         {0xE9, U'é'},         {0xA0, char32_t{0xA0}}, {0x80, U'€'},         {0x8A, U'Š'},
        {0x8C, U'Œ'},         {0x92, U'’'},         {0x96, U'–'},           {0x9F, U'Ÿ'},         {0xFF, U'ÿ'},
        {0x81, std::nullopt}, {0x8D, std::nullopt}, {0x8F, std::nullopt},   {0x90, std::nullopt}, {0x9D, std::nullopt},
    };
    // The byte is printed as an int because a stream would show a std::uint8_t as a character. The
    // five bytes that the code page leaves undefined must give no code point.
    for (const Case& c : cases) EXPECT_EQ(cp1252ToUnicode(c.byte), c.codePoint) << int(c.byte);
}

}  // namespace
}  // namespace vx
