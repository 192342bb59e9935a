#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "base/sort_search.h"
#include "base/strings.h"

namespace vx {
namespace {

TEST(Strings, CompareNoCaseFoldsOnlyAsciiLetters) {
    EXPECT_LT(compareNoCase("abc", "ABD", 3), 0);
    EXPECT_EQ(compareNoCase("abc", "ABD", 3), 'C' - 'D');
    EXPECT_EQ(compareNoCase("abc", "ABD", 2), 0);
    EXPECT_EQ(compareNoCase("", "", 0), 0);
    // Bytes above 127 are compared unchanged, as unsigned values.
    EXPECT_GT(compareNoCase("\xe9", "\xc9", 1), 0);
    EXPECT_GT(compareNoCase("\x80", "A", 1), 0);
    // The count decides, not a terminator.
    EXPECT_EQ(compareNoCase("a\0x", "A\0X", 3), 0);
    EXPECT_NE(compareNoCase("a\0x", "A\0Y", 3), 0);
}

TEST(Strings, FindNoCase) {
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<std::size_t> at;
    } cases[] = {
        {"NEW YORK", "new", 0},
        {"NEW YORK", "york", 4},
        {"NEW YORK", "yorks", std::nullopt},
        {"ab", "abc", std::nullopt},
        {"", "", 0},
        {"abc", "", 0},
        {"aaab", "AAB", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(findNoCase(c.text, c.pattern), c.at) << c.text << "/" << c.pattern;
}

int compareInts(const void* a, const void* b, void*) {
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return (x > y) - (x < y);
}

TEST(SortSearch, SortsLikeTheStandardSort) {
    std::mt19937 random(7);
    for (std::size_t count : {0u, 1u, 2u, 3u, 10u, 1000u}) {
        for (int range : {3, 1000000}) {  // many duplicates, and few
            std::vector<int> values(count);
            for (int& v : values) v = static_cast<int>(random() % range);
            std::vector<int> expected = values;
            std::sort(expected.begin(), expected.end());
            sortElements(values.data(), values.size(), sizeof(int), compareInts);
            EXPECT_EQ(values, expected) << count << " " << range;
        }
    }
    std::vector<int> same(20000, 4);  // equal keys must not make the sort quadratic
    sortElements(same.data(), same.size(), sizeof(int), compareInts);
    EXPECT_EQ(same, std::vector<int>(20000, 4));
    std::vector<int> sorted(5000);
    for (int i = 0; i < 5000; ++i) sorted[i] = i;  // already sorted input
    std::vector<int> reversed(sorted.rbegin(), sorted.rend());
    sortElements(reversed.data(), reversed.size(), sizeof(int), compareInts);
    EXPECT_EQ(reversed, sorted);
}

struct Wide {
    char key[70];  // wider than the swap scratch space
    int tag;
};

int compareWide(const void* a, const void* b, void* context) {
    ++*static_cast<int*>(context);
    return std::strcmp(static_cast<const Wide*>(a)->key, static_cast<const Wide*>(b)->key);
}

TEST(SortSearch, SortsWideElementsAndPassesTheContext) {
    std::vector<Wide> items(40);
    for (int i = 0; i < 40; ++i) {
        std::memset(items[i].key, 0, sizeof items[i].key);
        std::memset(items[i].key, 'a', 65);
        items[i].key[65] = static_cast<char>('A' + (i * 7) % 40);
        items[i].tag = (i * 7) % 40;
    }
    int calls = 0;
    sortElements(items.data(), items.size(), sizeof(Wide), compareWide, &calls);
    EXPECT_GT(calls, 0);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(items[i].tag, i);
}

TEST(SortSearch, BinarySearchFindsFirstEqualOrInsertionPlace) {
    const int values[] = {1, 3, 3, 3, 3, 7, 9};
    struct Case {
        int key;
        std::size_t index;
        bool found;
    } cases[] = {{3, 1, true},  {1, 0, true},  {9, 6, true},  {0, 0, false},
                 {2, 1, false}, {4, 5, false}, {8, 6, false}, {10, 7, false}};
    for (const Case& c : cases) {
        SearchResult r = binarySearch(&c.key, values, 7, sizeof(int), compareInts);
        EXPECT_EQ(r.index, c.index) << c.key;
        EXPECT_EQ(r.found, c.found) << c.key;
    }
    int key = 5;
    SearchResult none = binarySearch(&key, values, 0, sizeof(int), compareInts);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.index, 0u);
    const int same[] = {4, 4, 4, 4, 4, 4, 4, 4};
    key = 4;
    EXPECT_EQ(binarySearch(&key, same, 8, sizeof(int), compareInts).index, 0u);
}

}  // namespace
}  // namespace vx
