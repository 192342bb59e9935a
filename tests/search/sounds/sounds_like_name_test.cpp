#include "search/sounds/sounds_like_name.h"

#include <gtest/gtest.h>

#include "search/sounds/record_runs.h"

namespace vx {
namespace {

struct NameCase {
    const char* typed;    // after the ~
    const char* listing;  // a listing's whole name
    bool matches;
};

const NameCase kNames[] = {
    // By sound: a shared code, whatever the spelling.
    {"SMYTHE", "SMITH JOHN", true},
    {"SMYTHE", "SCHMIDT ANNA", true},
    {"MEYER", "MAIER KARL", true},
    {"KATHERINE", "CATHERINE", true},
    {"KATHERINE", "CATHERINE'S BAKERY", true},  // punctuation is silent
    {"SMYTHE", "SMOOT ANNA", true},             // SMOOT's alternate code is SMYTHE's too
    // By spelling: 1 edit for 4 to 7 letters, 2 from 8, none up to 3.
    {"SMIHT", "SMITH JOHN", true},
    {"JONHSON", "JOHNSON MARY", true},
    {"ABBOT", "ABBOTT", true},
    {"WILIAMSON", "WILLIAMSON", true},
    {"WILIAMSONN", "WILLIAMSON", true},  // 2 edits, 10 letters
    {"WLAMSONN", "WILLIAMSON", false},   // 3 edits
    {"BOX", "BOB", false},               // 3 letters: spelling must be exact...
    {"DOT", "DOTS", false},
    {"LEE", "LEE", true},
    {"TAX", "TACKS", true},  // ...but the sound still counts
    // The first word runs to the first blank: punctuation is part of it.
    {"SMYTH-JONES", "SMYTH-JONES PAUL", true},
    {"SMYTH", "SMYTH-JONES PAUL", false},
    // The rest typed must begin the rest of the name.
    {"SMYTHE J", "SMITH JOHN", true},
    {"SMYTHE JO", "SMITH JOHN", true},
    {"SMYTHE JOHN A", "SMITH JOHN", false},
    {"SMYTHE M", "SMITH JOHN", false},
    {"SMYTHE J", "SMITH", false},
    {"SMYTHE ", "SMITH", true},   // trailing blanks ask for nothing
    {"  SMYTHE", "SMITH", true},  // leading ones are passed over
    // Unrelated names.
    {"SMITH", "JONES SMITH", false},
    {"SMITH", "ADAMS", false},
};

TEST(SoundsLikeName, MatchesTheFirstWordBySoundOrSpellingAndTheRestByItsStart) {
    for (const NameCase& c : kNames) {
        const std::optional<SoundsLikeName> name = SoundsLikeName::fromTyped(c.typed);
        ASSERT_TRUE(name) << c.typed;
        SoundsLikeMatcher matcher(*name);
        EXPECT_EQ(matcher.matches(c.listing), c.matches) << "~" << c.typed << " against " << c.listing;
    }
}

struct SpellingCase {
    const char* typed;
    const char* listing;
    bool matches;
};

// The spelling part alone (the listing's codes left out): 1 edit from 4
// letters, 2 from 8, and only the word itself up to 3.
TEST(SoundsLikeName, SpellingAloneFollowsTheBound) {
    const SpellingCase cases[] = {
        {"SMIHT", "SMITH", true},
        {"SMIT", "SMITH", true},
        {"SMITHS", "SMITH", true},
        {"SMIHTE", "SMITH", false},
        {"WILIAMSONN", "WILLIAMSON", true},
        {"WILAMSONN", "WILLIAMSON", false},
        {"WILLIAMSO", "WILLIAMSON", true},
        {"BOX", "BOX", true},
        {"BOX", "BOB", false},
        {"BOX", "BO", false},
        {"ABCD", "BACD", true},
        {"ABCD", "BADC", false},
    };
    for (const SpellingCase& c : cases) {
        const SoundsLikeName name = *SoundsLikeName::fromTyped(c.typed);
        EXPECT_EQ(name.wordMatches(c.listing, PhoneticCodes{}), c.matches) << c.typed << " / " << c.listing;
    }
}

TEST(SoundsLikeName, NoWordTypedIsNoSearch) {
    EXPECT_FALSE(SoundsLikeName::fromTyped(""));
    EXPECT_FALSE(SoundsLikeName::fromTyped("   "));
}

// The matcher keeps a word's verdict while the word stays the same; a new
// word, or the same word with another rest, must still be decided afresh.
TEST(SoundsLikeName, KeptVerdictFollowsTheWord) {
    SoundsLikeMatcher matcher(*SoundsLikeName::fromTyped("SMYTHE J"));
    EXPECT_TRUE(matcher.matches("SMITH JOHN"));
    EXPECT_FALSE(matcher.matches("SMITH MARY"));
    EXPECT_TRUE(matcher.matches("SMITH JANE"));
    EXPECT_FALSE(matcher.matches("JONES JANE"));
    EXPECT_TRUE(matcher.matches("SMYTH JIM"));
}

TEST(SoundsLikeName, WordsOfAName) {
    EXPECT_EQ(firstWordOf("SMITH JOHN A"), "SMITH");
    EXPECT_EQ(firstWordOf("SMITH"), "SMITH");
    EXPECT_EQ(firstWordOf(" SMITH"), "");
    EXPECT_EQ(restOfName("SMITH JOHN A"), "JOHN A");
    EXPECT_EQ(restOfName("SMITH"), "");
    EXPECT_EQ(restOfName("SMITH "), "");
}

TEST(RecordRuns, StepsThroughJoinedRunsInBothDirections) {
    const RecordRuns runs({{10, 3}, {2, 2}, {0, 0}, {11, 4}, {20, 1}});
    // 2 3 | 10 11 12 13 14 | 20
    EXPECT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs.runs().size(), 3u);
    std::vector<std::int32_t> forward;
    for (std::optional<std::int32_t> n = runs.after(-1); n; n = runs.after(*n)) forward.push_back(*n);
    EXPECT_EQ(forward, (std::vector<std::int32_t>{2, 3, 10, 11, 12, 13, 14, 20}));
    std::vector<std::int32_t> backward;
    for (std::optional<std::int32_t> n = runs.before(100); n; n = runs.before(*n)) backward.push_back(*n);
    EXPECT_EQ(backward, (std::vector<std::int32_t>{20, 14, 13, 12, 11, 10, 3, 2}));
    // From a number outside the set, as after a seek.
    EXPECT_EQ(runs.after(5), 10);
    EXPECT_EQ(runs.before(5), 3);
    EXPECT_EQ(runs.after(20), std::nullopt);
    EXPECT_EQ(runs.before(2), std::nullopt);
    EXPECT_EQ(RecordRuns().after(-1), std::nullopt);
}

}  // namespace
}  // namespace vx
