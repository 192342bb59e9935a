/*
 * Checks two ways of writing a count for display: groupedNumber gives every digit with commas, and
 * shortNumber gives one decimal and a unit letter from 10,000 upwards.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(NumberText, GroupedByThousands) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1380, "1,380"},
        {999999, "999,999"},
        {150000000, "150,000,000"},
        {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(groupedNumber(n), text) << n;
}

// Cut, never rounded up: the last page of 150,000,000 starts below 150.0M.
TEST(NumberText, ShortenedAboveTenThousand) {
    // Cutting keeps 999,999 at 999.9K, where rounding would give 1000.0K. Below 10,000 the digits
    // appear without a comma.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"},          {9999, "9999"},        {10000, "10.0K"},      {12345, "12.3K"},        {999999, "999.9K"},
        {1000000, "1.0M"}, {149999989, "149.9M"}, {150000000, "150.0M"}, {2500000000ull, "2.5G"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(shortNumber(n), text) << n;
}

}  // namespace
}  // namespace vx
