// The sorter gives one order whether or not it spills: by bytes, and equal
// records (duplicate listings) in the order they came, across runs too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "base/temp_dir.h"
#include "tools/mkdb/record_sorter.h"
#include "tools/mkdb/staging_directory.h"

namespace vx {
namespace {

using namespace std::string_literals;

struct Sorted {
    std::vector<std::uint32_t> numbers;
    std::vector<std::string> records;
    std::size_t runs = 0;
};

Sorted sortWithBudget(const std::vector<std::string>& records, std::uint64_t budget, const std::string& base) {
    mkdb::StagingDirectory staging(base);
    mkdb::RecordSorter sorter(budget, staging);
    std::uint64_t total = 0;
    for (const std::string& r : records) total += r.size();
    sorter.reserve(records.size(), total);
    for (const std::string& r : records) sorter.add(r);
    Sorted out;
    sorter.finish([&](std::string_view r, std::uint32_t n, std::string_view) {
        out.records.emplace_back(r);
        out.numbers.push_back(n);
    });
    out.runs = sorter.runCount();
    return out;
}

TEST(MkdbRecordSorter, SpilledRunsMergeToTheInMemoryOrder) {
    // Short records, prefixes of one another, ties beyond the first twelve
    // bytes, empty ones and bytes with the top bit set.
    std::vector<std::string> records;
    const std::string stems[] = {"", "A", "AB", "AB\0"s, "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMO", "\x80\xC1"s, "Z"};
    for (int round = 0; round < 40; ++round) {
        for (std::size_t s = 0; s < std::size(stems); ++s) {
            records.push_back(stems[(s * 5 + round) % std::size(stems)]);
        }
    }
    std::vector<std::uint32_t> expected(records.size());
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return records[a] < records[b]; });

    testing_support::TempDir dir;
    struct Case {
        std::uint64_t budget;
        bool spills;
    };
    for (const Case c : {Case{1u << 20, false}, Case{200, true}, Case{60, true}}) {
        SCOPED_TRACE(c.budget);
        const Sorted sorted = sortWithBudget(records, c.budget, dir.file("DB"));
        EXPECT_EQ(sorted.numbers, expected);
        EXPECT_EQ(sorted.runs != 0, c.spills);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(sorted.records[i], records[expected[i]]) << i;
        }
        // Nothing is left behind: no run file, no work directory.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

}  // namespace
}  // namespace vx
