/*
 * Runs one table of word pairs through both editDistance, which gives the exact number of edits,
 * and withinEditDistance, which only answers whether that number stays within a bound. Sharing
 * kDistances holds the two functions to the same definition of an edit. The last test pins how
 * many edits spellingBound allows for a word of a given length.
 */
#include "search/sounds/edit_distance.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

struct DistanceCase {
    const char* a;
    const char* b;
    std::size_t distance;
};

// Optimal string alignment: an adjacent transposition is one edit, and no
// part is edited twice (CA -> ABC is 3, where the unrestricted distance is 2).
const DistanceCase kDistances[] = {
    {"", "", 0},
    {"", "ABC", 3},
    {"ABC", "", 3},
    {"SMITH", "SMITH", 0},
    {"SMITH", "SMIHT", 1},   // transposition
    {"SMITH", "SMYTH", 1},   // substitution
    {"SMITH", "SMITHE", 1},  // insertion
    {"SMITH", "SMIT", 1},    // deletion
    {"SMITH", "MSITH", 1},   // transposition at the start
    {"SMITH", "SMTIH", 1},
    {"SMITH", "SMYTHE", 2},
    {"SMITH", "SCHMIDT", 4},
    {"CA", "ABC", 3},
    {"AB", "BA", 1},
    {"ABCD", "BADC", 2},
    {"KITTEN", "SITTING", 3},
    {"CATHERINE", "KATHERINE", 1},
    {"CATHERINE", "KATHRYN", 4},
    {"JOHNSON", "JONSON", 1},
    {"JOHNSON", "JOHNSTON", 1},
    {"A", "B", 1},
    {"ABCDEF", "FEDCBA", 5},
};

TEST(EditDistance, TableOfCases) {
    for (const DistanceCase& c : kDistances) {
        EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        // Swapping the words turns insertions into deletions, so the count must not change.
        EXPECT_EQ(editDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

TEST(EditDistance, BoundedAnswerAgreesWithTheDistance) {
    for (const DistanceCase& c : kDistances) {
        // For KITTEN and SITTING, 3 edits apart, bounds 0 to 2 must answer false, 3 and 4 true.
        for (std::size_t bound = 0; bound <= 4; ++bound) {
            EXPECT_EQ(withinEditDistance(c.a, c.b, bound), c.distance <= bound)
                << c.a << " / " << c.b << " within " << bound;
        }
    }
}

TEST(EditDistance, BoundGrowsWithTheTypedWord) {
    // Indexed by word length: no edit up to 3 letters, 1 for 4 to 7, 2 from 8 to 12.
    const std::size_t expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    for (std::size_t length = 0; length < std::size(expected); ++length) {
        EXPECT_EQ(spellingBound(length), expected[length]) << length;
    }
}

}  // namespace
}  // namespace vx
