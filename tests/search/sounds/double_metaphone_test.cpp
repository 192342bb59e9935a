/*
 * Checks doubleMetaphone against a reference table read from disk, then against rules it must keep
 * for words chosen here. readCodes turns each tab-separated line into a CodedWord, and the first
 * test compares both codes of each word. The later tests hold codes to four characters, expect no
 * primary code for text without a sounding letter, and use shareCode to decide whether two words
 * sound alike.
 */
#include "search/sounds/double_metaphone.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vx {
namespace {

struct CodedWord {
    std::string word, primary, alternate;
};

std::vector<CodedWord> readCodes() {
    std::ifstream in(std::string(VX_SOURCE_DIR) + "/tests/search/sounds/double_metaphone_codes.tsv");
    std::vector<CodedWord> words;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        CodedWord coded;
        std::getline(fields, coded.word, '\t');
        std::getline(fields, coded.primary, '\t');
        // A line that ends after the primary code leaves alternate empty, because the failed read
        // adds nothing to the fresh string.
        std::getline(fields, coded.alternate, '\t');
        words.push_back(coded);
    }
    return words;
}

// Every word of the table made with PostgreSQL's dmetaphone and
// dmetaphone_alt gets the same two codes.
TEST(DoubleMetaphone, AgreesWithTheReferenceTable) {
    const std::vector<CodedWord> table = readCodes();
    // A table file that can't be opened gives an empty vector, and the loop below would then pass
    // without comparing a word.
    ASSERT_GT(table.size(), 3000u);
    int differing = 0;
    for (const CodedWord& coded : table) {
        const PhoneticCodes codes = doubleMetaphone(coded.word);
        if (codes.primary != coded.primary || codes.alternate != coded.alternate) {
            ADD_FAILURE() << coded.word << ": " << codes.primary << "/" << codes.alternate << ", expected "
                          << coded.primary << "/" << coded.alternate;
            // Ends at the 20th mismatch, so that a broad change in the codes doesn't flood the
            // log.
            if (++differing == 20) break;
        }
    }
}

TEST(DoubleMetaphone, CodesAreAtMostFourCharacters) {
    for (const char* word : {"SCHWARZENEGGER", "WOJCIECHOWSKI", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
        const PhoneticCodes codes = doubleMetaphone(word);
        EXPECT_LE(codes.primary.size(), 4u) << word;
        EXPECT_LE(codes.alternate.size(), 4u) << word;
    }
}

TEST(DoubleMetaphone, TextWithoutLettersHasNoCode) {
    for (const char* word : {"", "1234", "&", "H", "W"}) {
        EXPECT_EQ(doubleMetaphone(word).primary, "") << word;
    }
}

struct SharedCase {
    const char* a;
    const char* b;
    bool share;
};

TEST(DoubleMetaphone, SpellingsThatSoundAlikeShareACode) {
    const SharedCase cases[] = {
        {"SMITH", "SMYTH", true},
        {"SMITH", "SMYTHE", true},
        {"SMITH", "SCHMIDT", true},
        {"MEYER", "MEIER", true},
        {"MEYER", "MAYER", true},
        {"CATHERINE", "KATHERINE", true},
        {"SMITH", "JONES", false},
        {"SMITH", "SMALL", false},
        // Two words without a sounding letter have empty codes, which match nothing.
        {"1234", "5678", false},
    };
    // A primary code may meet the other word's alternate: SMITH is SM0/XMT and SCHMIDT is XMT/SMT,
    // so they share XMT.
    for (const SharedCase& c : cases) {
        EXPECT_EQ(shareCode(doubleMetaphone(c.a), doubleMetaphone(c.b)), c.share) << c.a << " " << c.b;
    }
}

}  // namespace
}  // namespace vx
