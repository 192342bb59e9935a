// The sorter gives one order whether or not it spills: by bytes, and equal
// records (duplicate listings) in the order they came, across runs and the
// slices sorted on threads too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "support/temp_dir.h"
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

    test::TempDir dir;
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

TEST(MkdbRecordSorter, PayloadsTravelWithTheirRecordsThroughSlicesAndRuns) {
    // Enough records that a buffer is cut into slices sorted on threads,
    // with few distinct keys so that most order comes from the tie-break,
    // and keys that are prefixes of one another. The payload (the record's
    // number, written backwards) must never change the order.
    constexpr std::uint32_t kRecords = 300000;
    std::vector<std::string> records;
    for (std::uint32_t i = 0; i < kRecords; ++i) {
        records.push_back(std::string("KEY") + std::string((i * 7919u) % 5, 'Z') + std::to_string((i * 31u) % 97));
    }
    std::vector<std::uint32_t> expected(records.size());
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return records[a] < records[b]; });

    test::TempDir dir;
    struct Case {
        const char* label;
        std::uint64_t budget;
        bool spills;
    };
    const Case cases[] = {
        {"in memory, in slices", 64u << 20, false},
        {"runs of several slices each", 8u << 20, true},
        {"runs of one slice each", 1u << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::uint32_t> numbers;
        std::size_t runs = 0;
        {
            mkdb::StagingDirectory staging(dir.file("DB"));
            mkdb::RecordSorter sorter({c.budget, c.budget}, staging, sizeof(std::uint32_t));
            std::uint64_t total = 0;
            for (const std::string& r : records) total += r.size();
            sorter.reserve(records.size(), total);
            for (std::uint32_t i = 0; i < kRecords; ++i) {
                const std::uint32_t payload = ~i;
                sorter.add(records[i], {reinterpret_cast<const char*>(&payload), sizeof payload});
            }
            bool payloadsMatch = true;
            sorter.finish([&](std::string_view r, std::uint32_t n, std::string_view payload) {
                std::uint32_t carried = 0;
                std::memcpy(&carried, payload.data(), sizeof carried);
                payloadsMatch = payloadsMatch && carried == ~n && r == records[n];
                numbers.push_back(n);
            });
            EXPECT_TRUE(payloadsMatch);
            runs = sorter.runCount();
        }
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(runs != 0, c.spills) << runs;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

}  // namespace
}  // namespace vx
