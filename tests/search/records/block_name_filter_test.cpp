#include "search/records/block_name_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "search/database/listing_codec.h"
#include "search/keyed_file_builder.h"

namespace vx {
namespace {

using test::Bytes;

// A stored record: the name with every top bit set, then bytes of other
// fields, the first of which ends the name.
Bytes storedRecord(std::string_view name, std::string_view fields = "\x01\x02") {
    Bytes record;
    for (char c : name) record.push_back(static_cast<unsigned char>(c | 0x80));
    record.insert(record.end(), fields.begin(), fields.end());
    return record;
}

Bytes marked(std::string_view text) {
    Bytes out;
    for (char c : text) out.push_back(static_cast<unsigned char>(c | 0x80));
    return out;
}

Bytes joined(Bytes front, const Bytes& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

struct Passed {
    std::vector<std::int32_t> numbers;
    std::vector<Bytes> records;
    bool whole = true;  // every block decoded to its end
};

// Runs the filter over every block of a built file, numbering the records
// as the scan does.
Passed filterFile(const test::BuiltKeyedFile& file, const Bytes& pattern) {
    const KeyedRecordFile::Parameters& p = file.parameters;
    BlockNameFilter filter(p.nibbleCoding, static_cast<std::uint32_t>(p.blockSize), pattern);
    PassedRecords passed;
    Passed out;
    std::int32_t first = 0;
    for (std::int32_t b = 0; b < p.blockCount && out.whole; ++b) {
        std::span<const unsigned char> block(file.bytes.data() + std::size_t(b) * std::size_t(p.blockSize),
                                             std::size_t(p.blockSize));
        const std::int32_t end =
            std::min<std::int32_t>(first + std::int32_t(BlockCursor::recordCountOf(block)), p.recordCount);
        out.whole = filter.test(block, first, end, passed);
        first = end;
    }
    for (std::size_t i = 0; i < passed.size(); ++i) {
        out.numbers.push_back(passed.number(i));
        out.records.emplace_back(passed.record(i).begin(), passed.record(i).end());
    }
    return out;
}

// What the filter must find: every record whose name holds the pattern,
// each record rebuilt by the block cursor and its name searched whole.
Passed expectedOf(const test::BuiltKeyedFile& file, const Bytes& pattern) {
    const KeyedRecordFile::Parameters& p = file.parameters;
    BlockCursor cursor(p.nibbleCoding, static_cast<std::uint32_t>(p.blockSize));
    Passed out;
    std::int32_t first = 0;
    for (std::int32_t b = 0; b < p.blockCount && out.whole; ++b) {
        std::span<const unsigned char> block(file.bytes.data() + std::size_t(b) * std::size_t(p.blockSize),
                                             std::size_t(p.blockSize));
        const std::int32_t end =
            std::min<std::int32_t>(first + std::int32_t(BlockCursor::recordCountOf(block)), p.recordCount);
        cursor.start(block, first, end);
        while (cursor.next()) {
            std::span<const unsigned char> record = cursor.record();
            std::span<const unsigned char> name = record.first(nameLengthOf(record));
            if (std::search(name.begin(), name.end(), pattern.begin(), pattern.end()) != name.end()) {
                out.numbers.push_back(cursor.number());
                out.records.emplace_back(record.begin(), record.end());
            }
        }
        out.whole = cursor.number() + 1 >= end;
        first = end;
    }
    return out;
}

test::BuiltKeyedFile buildFile(std::vector<Bytes> records, std::uint32_t blockSize, bool nibble) {
    std::sort(records.begin(), records.end());
    return test::buildKeyedFile(records, {blockSize, 2, 3, 0, nibble, 0, 0xEE});
}

std::vector<std::int32_t> passedNumbers(std::initializer_list<std::string_view> names, std::string_view pattern,
                                        bool nibble) {
    std::vector<Bytes> records;
    for (std::string_view name : names) records.push_back(storedRecord(name));
    return filterFile(buildFile(records, 256, nibble), marked(pattern)).numbers;
}

// The names are given sorted, so record n is the n-th name; the shared
// bytes of neighbours are what the front coding keeps.
TEST(BlockNameFilter, FindsThePatternWhereverTheCodingPutsIt) {
    struct Case {
        const char* what;
        std::initializer_list<std::string_view> names;
        const char* pattern;
        std::vector<std::int32_t> passed;
    } cases[] = {
        {"crossing the kept bytes' end", {"SMITH JACKIE", "SMITH JACKSON"}, "JACKS", {1}},
        {"in the kept bytes only", {"A JACKS", "A JACKSON", "A JACKSZ", "A JACQ"}, "JACKS", {0, 1, 2}},
        {"after a first occurrence the kept bytes cut", {"JACKSA", "JACKT JACKS"}, "JACKS", {0, 1}},
        {"at the start of the name", {"JACKSON", "KELLY"}, "JACKS", {0}},
        {"at the end of the name", {"BO", "MR JACKS", "MR JACKT"}, "JACKS", {1}},
        {"overlapping itself", {"AAAAB", "AAAAC", "AAAB"}, "AAAB", {0, 2}},
        {"longer than every name", {"JACK", "JACKSO"}, "JACKSON", {}},
        {"one character", {"AB", "AC", "BC", "CD", "D"}, "C", {1, 2, 3}},
        {"the whole name", {"JACKS", "JACKSO"}, "JACKS", {0, 1}},
        {"nowhere", {"ALPHA", "BETA"}, "Q", {}},
    };
    for (const Case& c : cases) {
        for (bool nibble : {false, true}) {
            EXPECT_EQ(passedNumbers(c.names, c.pattern, nibble), c.passed) << c.what << ", nibble " << nibble;
        }
    }
}

// A kept part that reaches past the name keeps the byte that ended it: the
// name is the one before, even when the rest of the record holds bytes that
// look like the pattern's.
TEST(BlockNameFilter, LooksOnlyInsideTheName) {
    std::vector<Bytes> records = {joined(storedRecord("JACK", "\x01"), marked("S")), storedRecord("JACK", "\x02"),
                                  storedRecord("JACKS", "\x01"), storedRecord("JACKS", "\x01\x05"),
                                  joined(storedRecord("ZED", "\x01"), marked("JACKS"))};
    for (bool nibble : {false, true}) {
        Passed passed = filterFile(buildFile(records, 256, nibble), marked("JACKS"));
        EXPECT_EQ(passed.numbers, (std::vector<std::int32_t>{2, 3})) << "nibble " << nibble;
    }
}

// A record that is all name ends where its bytes end, not where the longer
// record rebuilt before it ended.
TEST(BlockNameFilter, EndsANameThatFillsItsRecordAtTheRecordsEnd) {
    std::vector<Bytes> records = {marked("ABCDEFGHIJKLMNOP"), marked("ABCDEFGHIJKLMZ")};
    for (bool nibble : {false, true}) {
        // The second record ends the block, so its one new byte is all that
        // is copied over the first's.
        test::BuiltKeyedFile file = buildFile(records, 23, nibble);
        ASSERT_EQ(file.parameters.blockCount, 1);
        EXPECT_TRUE(filterFile(file, marked("ZOP")).numbers.empty()) << "nibble " << nibble;
        EXPECT_EQ(filterFile(file, marked("MZ")).numbers, std::vector<std::int32_t>{1}) << "nibble " << nibble;
    }
}

// The passed records are handed over rebuilt whole, as the cursor rebuilds
// them, also where a block ends and the next starts afresh.
TEST(BlockNameFilter, HandsOverWholeRecordsAcrossBlocks) {
    std::vector<Bytes> records;
    for (int i = 0; i < 60; ++i) {
        records.push_back(
            storedRecord("SMITH JACK" + std::string(1, char('A' + i % 26)) + std::to_string(i), "\x01\x02\x03\x04"));
    }
    for (bool nibble : {false, true}) {
        test::BuiltKeyedFile file = buildFile(records, 64, nibble);
        ASSERT_GE(file.parameters.blockCount, 8);
        Passed passed = filterFile(file, marked("JACKS"));
        Passed expected = expectedOf(file, marked("JACKS"));
        EXPECT_FALSE(passed.numbers.empty());
        EXPECT_EQ(passed.numbers, expected.numbers) << "nibble " << nibble;
        EXPECT_EQ(passed.records, expected.records) << "nibble " << nibble;
    }
}

// Random names over a few letters make every kind of overlap between the
// pattern, the kept bytes and the block ends; the filter must agree with
// searching every rebuilt name whole.
TEST(BlockNameFilter, AgreesWithASearchOfEveryWholeName) {
    std::mt19937 random(7);
    const std::string letters = "AB J";
    auto text = [&](std::size_t most) {
        std::string out(random() % (most + 1), ' ');
        for (char& c : out) c = letters[random() % letters.size()];
        return out;
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<Bytes> records;
        for (int i = 0; i < 300; ++i) {
            // Now and then a record that is all name.
            Bytes fields;
            if (random() % 4 != 0) fields.push_back(static_cast<unsigned char>(random() % 0x80));
            for (std::size_t k = fields.empty() ? 0 : random() % 6; k > 0; --k) {
                fields.push_back(static_cast<unsigned char>(random()));
            }
            Bytes record = marked(text(24));
            record.insert(record.end(), fields.begin(), fields.end());
            records.push_back(record);
        }
        const bool nibble = round % 2 == 1;
        test::BuiltKeyedFile file = buildFile(records, round % 4 < 2 ? 64 : 512, nibble);
        for (int p = 0; p < 8; ++p) {
            const std::string pattern = text(5) + letters[random() % letters.size()];
            Passed passed = filterFile(file, marked(pattern));
            Passed expected = expectedOf(file, marked(pattern));
            ASSERT_EQ(passed.numbers, expected.numbers) << "round " << round << " pattern '" << pattern << "'";
            ASSERT_EQ(passed.records, expected.records) << "round " << round << " pattern '" << pattern << "'";
        }
    }
}

// Lengths that run past the block or past a record of block size end the
// block as they end the cursor, with what passed before it kept.
TEST(BlockNameFilter, DamagedLengthsEndTheBlockWhereTheCursorStops) {
    std::vector<Bytes> records = {storedRecord("JA"), storedRecord("JB"), storedRecord("JC")};
    struct Case {
        const char* what;
        std::size_t at;
        unsigned char value;
    } cases[] = {
        {"a suffix past the block", 9, 200},        // second record: prefix 1, suffix 200
        {"a prefix longer than the record", 8, 9},  // second record keeps 9 of 4 bytes
        {"an escaped prefix on the first record", 2, 255},
        {"an escaped suffix longer than a block", 14, 255},  // third record
    };
    for (const Case& c : cases) {
        test::BuiltKeyedFile file = buildFile(records, 20, false);
        file.bytes[c.at] = c.value;
        Passed passed = filterFile(file, marked("J"));
        Passed expected = expectedOf(file, marked("J"));
        EXPECT_FALSE(passed.whole) << c.what;
        EXPECT_EQ(passed.whole, expected.whole) << c.what;
        EXPECT_EQ(passed.numbers, expected.numbers) << c.what;
    }
}

// Damage anywhere in the blocks: with bytes overwritten at random, the
// filter must still end each block where the cursor ends it and let through
// exactly the records whose rebuilt names hold the pattern.
TEST(BlockNameFilter, AgreesWithTheCursorOnDamagedBlocks) {
    std::mt19937 random(11);
    std::vector<Bytes> records;
    for (int i = 0; i < 200; ++i) {
        records.push_back(
            storedRecord("JACK" + std::string(1, char('A' + i % 7)) + std::to_string(i * 37 % 101), "\x01\x02\x03"));
    }
    for (bool nibble : {false, true}) {
        const test::BuiltKeyedFile clean = buildFile(records, 128, nibble);
        const std::size_t dataBytes = std::size_t(clean.parameters.blockCount) * 128;
        int endedEarly = 0;
        for (int round = 0; round < 300; ++round) {
            test::BuiltKeyedFile file = clean;
            for (int flips = 1 + int(random() % 3); flips > 0; --flips) {
                file.bytes[random() % dataBytes] = static_cast<unsigned char>(random());
            }
            for (const char* pattern : {"C", "JACKE", "KE1"}) {
                Passed passed = filterFile(file, marked(pattern));
                Passed expected = expectedOf(file, marked(pattern));
                ASSERT_EQ(passed.whole, expected.whole) << "round " << round << " nibble " << nibble;
                ASSERT_EQ(passed.numbers, expected.numbers) << "round " << round << " nibble " << nibble;
                ASSERT_EQ(passed.records, expected.records) << "round " << round << " nibble " << nibble;
                if (!passed.whole) ++endedEarly;
            }
        }
        EXPECT_GT(endedEarly, 30) << "too little of the damage stopped a block for the test to mean much";
    }
}

// What a scan that steps record by record must stop on in one block, by
// the cursor: the records whose names hold the pattern, and the first that
// does not rebuild (endRecord when all do).
struct BlockAnswers {
    std::vector<std::int32_t> holders;
    std::int32_t unreadable;
};
BlockAnswers answersOf(std::span<const unsigned char> block, std::int32_t first, std::int32_t end, bool nibble,
                       const Bytes& pattern) {
    BlockCursor cursor(nibble, static_cast<std::uint32_t>(block.size()));
    cursor.start(block, first, end);
    BlockAnswers out{{}, end};
    while (cursor.next()) {
        std::span<const unsigned char> record = cursor.record();
        std::span<const unsigned char> name = record.first(nameLengthOf(record));
        if (std::search(name.begin(), name.end(), pattern.begin(), pattern.end()) != name.end()) {
            out.holders.push_back(cursor.number());
        }
    }
    if (cursor.number() + 1 < end) out.unreadable = cursor.number() + 1;
    return out;
}

// Stepping forward from each record of a block and backward from each, on
// random names and on blocks with bytes overwritten: the filter stops on
// the next name that holds the pattern, or on the record that does not
// rebuild where the cursor stops, as a read of every record would.
TEST(BlockNameFilter, StepsToTheRecordAScanMustReadInEitherDirection) {
    std::mt19937 random(5);
    const std::string letters = "AB J";
    auto text = [&](std::size_t most) {
        std::string out(random() % (most + 1), ' ');
        for (char& c : out) c = letters[random() % letters.size()];
        return out;
    };
    int stoppedOnDamage = 0;
    for (int round = 0; round < 24; ++round) {
        std::vector<Bytes> records;
        for (int i = 0; i < 200; ++i)
            records.push_back(storedRecord(text(20), round % 3 == 0 ? "\x01" : "\x01\x02\x03\x04"));
        const bool nibble = round % 2 == 1;
        const std::uint32_t blockSize = round % 4 < 2 ? 64 : 512;
        test::BuiltKeyedFile file = buildFile(records, blockSize, nibble);
        if (round >= 12) {
            const std::size_t dataBytes = std::size_t(file.parameters.blockCount) * blockSize;
            for (int flips = 0; flips < 12; ++flips)
                file.bytes[random() % dataBytes] = static_cast<unsigned char>(random());
        }
        const Bytes pattern = marked(text(3) + letters[random() % letters.size()]);
        BlockNameFilter filter(nibble, blockSize, pattern);
        std::int32_t first = 0;
        for (std::int32_t b = 0; b < file.parameters.blockCount; ++b) {
            std::span<const unsigned char> block(file.bytes.data() + std::size_t(b) * blockSize, blockSize);
            const std::int32_t end = std::min<std::int32_t>(first + std::int32_t(BlockCursor::recordCountOf(block)),
                                                            file.parameters.recordCount);
            const BlockAnswers answers = answersOf(block, first, end, nibble, pattern);
            for (std::int32_t at = first; at < end; ++at) {
                auto next = std::lower_bound(answers.holders.begin(), answers.holders.end(), at);
                std::int32_t forward = next != answers.holders.end() ? *next : end;
                if (answers.unreadable < end && forward > answers.unreadable)
                    forward = std::max(answers.unreadable, at);
                auto after = std::upper_bound(answers.holders.begin(), answers.holders.end(), at);
                std::int32_t backward = after != answers.holders.begin() ? *(after - 1) : first - 1;
                if (answers.unreadable <= at) backward = at;
                ASSERT_EQ(filter.firstToRead(block, first, end, at), forward) << "round " << round << " from " << at;
                ASSERT_EQ(filter.lastToRead(block, first, end, at), backward) << "round " << round << " up to " << at;
            }
            if (answers.unreadable < end) ++stoppedOnDamage;
            first = end;
        }
    }
    EXPECT_GT(stoppedOnDamage, 10) << "too little of the damage stopped a block for the test to mean much";
}

}  // namespace
}  // namespace vx
