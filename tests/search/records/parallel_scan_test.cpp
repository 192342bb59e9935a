#include "search/records/parallel_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/memory_stream.h"
#include "search/keyed_file_builder.h"
#include "search/records/wanted_records.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

using test::Bytes;

// Lets every record through, rebuilt by a cursor of its own.
class EveryRecord : public ParallelScan::BlockTest {
public:
    EveryRecord(bool nibble, std::uint32_t blockSize) : cursor_(nibble, blockSize) {}
    bool test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
              PassedRecords& passed) override {
        cursor_.start(block, firstRecord, endRecord);
        while (cursor_.next()) passed.add(cursor_.number(), cursor_.record());
        return cursor_.number() + 1 >= endRecord;
    }

private:
    BlockCursor cursor_;
};

// A file of many more chunks than runs of a few threads, so that the
// threads run out of the runs they may read ahead and wait for the caller.
class ScannedFile : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4000; ++i) records_.push_back(test::bytesOf("NAME " + std::to_string(100000 + i * 7)));
        built_ = test::buildKeyedFile(records_, {64, 2, 4, 0, true, 0, 0xEE});
        folder_.write("MAIN", std::string(built_.bytes.begin(), built_.bytes.end()));
        ASSERT_TRUE(file_.open(std::make_unique<MemoryStream>(std::span<const unsigned char>(built_.bytes)),
                               built_.parameters));
        ASSERT_GT(file_.directory().chunkCount(), 100);
    }

    ParallelScan::MakeTest everyRecord() const {
        return [this] { return std::make_unique<EveryRecord>(true, std::uint32_t(built_.parameters.blockSize)); };
    }

    std::vector<Bytes> records_;
    test::BuiltKeyedFile built_;
    test::TempDir folder_;
    KeyedRecordFile file_;
};

// Whatever the threads and however slow the caller, the records come run
// by run in file order, each once.
TEST_F(ScannedFile, HandsOverEveryRecordInOrder) {
    for (unsigned threads : {1u, 2u, 3u, 7u}) {
        ParallelScan scan(file_, folder_.file("MAIN"), threads, everyRecord());
        ASSERT_TRUE(scan.started()) << threads << " threads";
        std::vector<std::int32_t> numbers;
        std::vector<Bytes> records;
        for (std::size_t r = 0; r < scan.runCount(); ++r) {
            while (!scan.waitForRun(r)) {
            }
            ASSERT_FALSE(scan.endedEarly(r));
            const PassedRecords& passed = scan.passed(r);
            for (std::size_t i = 0; i < passed.size(); ++i) {
                numbers.push_back(passed.number(i));
                records.emplace_back(passed.record(i).begin(), passed.record(i).end());
            }
            if (r % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            scan.release(r);
        }
        ASSERT_EQ(records, records_) << threads << " threads";
        for (std::size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], std::int32_t(i));
    }
}

// Stopped half way, with threads waiting for the caller, the scan ends
// without taking the rest.
TEST_F(ScannedFile, StopsHalfWay) {
    ParallelScan scan(file_, folder_.file("MAIN"), 3, everyRecord());
    ASSERT_TRUE(scan.started());
    for (std::size_t r = 0; r < scan.runCount() / 2; ++r) {
        while (!scan.waitForRun(r)) {
        }
        scan.release(r);
    }
    scan.stop();
}

// Notes the numbers of the records of every block under the run the scan
// said they belong to, and lets none through.
class RunKeeper : public ParallelScan::BlockTest {
public:
    RunKeeper(bool nibble, std::uint32_t blockSize, std::vector<std::vector<std::int32_t>>& byRun)
        : cursor_(nibble, blockSize), byRun_(byRun) {}
    void startRun(std::size_t run) override { run_ = run; }
    bool test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
              PassedRecords&) override {
        cursor_.start(block, firstRecord, endRecord);
        while (cursor_.next()) byRun_[run_].push_back(cursor_.number());
        return cursor_.number() + 1 >= endRecord;
    }

private:
    BlockCursor cursor_;
    std::vector<std::vector<std::int32_t>>& byRun_;
    std::size_t run_ = 0;
};

// A test that keeps its own results for each run is told the runs before
// the threads start and the run of every block, so that what it keeps of a
// run is that run's records, in order.
TEST_F(ScannedFile, TellsATestTheRunOfEveryBlock) {
    const std::int32_t chunks = file_.directory().chunkCount();
    struct Cut {
        unsigned threads;
        std::int32_t chunksPerRun;
        std::size_t runs;
    };
    const Cut cuts[] = {{1, 4, std::size_t(chunks)},
                        {2, 1, std::size_t(chunks)},
                        {3, 0, 24},
                        {7, 4, std::max<std::size_t>(56, std::size_t((chunks + 3) / 4))},
                        {2, 1000, 16}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(std::to_string(cut.threads) + " threads, " + std::to_string(cut.chunksPerRun) + " chunks");
        const std::size_t runs = ParallelScan::runCountFor(file_, cut.threads, cut.chunksPerRun);
        ASSERT_EQ(runs, cut.runs);
        std::vector<std::vector<std::int32_t>> byRun(runs);
        ParallelScan scan(
            file_, folder_.file("MAIN"), cut.threads,
            [&] { return std::make_unique<RunKeeper>(true, std::uint32_t(built_.parameters.blockSize), byRun); },
            cut.chunksPerRun);
        ASSERT_TRUE(scan.started());
        ASSERT_EQ(scan.runCount(), runs);
        std::int32_t next = 0;
        for (std::size_t r = 0; r < runs; ++r) {
            while (!scan.waitForRun(r)) {
            }
            ASSERT_FALSE(scan.endedEarly(r));
            EXPECT_EQ(scan.passed(r).size(), 0u);
            ASSERT_FALSE(byRun[r].empty()) << "run " << r;
            for (std::int32_t number : byRun[r]) ASSERT_EQ(number, next++) << "run " << r;
            scan.release(r);
        }
        EXPECT_EQ(next, std::int32_t(records_.size()));
    }
    EXPECT_EQ(ParallelScan::runCountFor(file_, unsigned(chunks) + 1), 0u) << "more threads than chunks";
}

TEST_F(ScannedFile, DoesNotStartWithoutItsFile) {
    EXPECT_FALSE(ParallelScan(file_, folder_.file("ELSEWHERE"), 2, everyRecord()).started());
    EXPECT_FALSE(ParallelScan(file_, folder_.file("ELSEWHERE"), 1, everyRecord()).started());
}

// A test of a few wanted records gets exactly those, and the scan reads
// only the chunks that hold them (the file here has one bad chunk: a scan
// that read it would end there).
TEST_F(ScannedFile, AWantedRecordsTestGetsThoseRecordsAndSkipsOtherChunks) {
    const std::vector<std::vector<std::int32_t>> wantedLists = {
        {}, {0}, {3999}, {0, 1, 2, 3}, {5, 77, 78, 1000, 2500, 3998, 3999}, {1500, 1501, 1502, 1503, 1504, 1505},
    };
    const std::uint32_t blockSize = std::uint32_t(built_.parameters.blockSize);
    for (const std::vector<std::int32_t>& wanted : wantedLists) {
        for (unsigned threads : {1u, 3u}) {
            ParallelScan scan(file_, folder_.file("MAIN"), threads, [&] {
                return std::make_unique<WantedRecords>(true, blockSize, std::span<const std::int32_t>(wanted));
            });
            ASSERT_TRUE(scan.started());
            std::vector<std::int32_t> numbers;
            for (std::size_t r = 0; r < scan.runCount(); ++r) {
                while (!scan.waitForRun(r)) {
                }
                ASSERT_FALSE(scan.endedEarly(r));
                const PassedRecords& passed = scan.passed(r);
                for (std::size_t i = 0; i < passed.size(); ++i) {
                    numbers.push_back(passed.number(i));
                    EXPECT_EQ(Bytes(passed.record(i).begin(), passed.record(i).end()), records_[passed.number(i)]);
                }
                scan.release(r);
            }
            EXPECT_EQ(numbers, wanted) << threads << " threads";
        }
    }
}

// A chunk that holds none of the wanted records is not read: damage in it
// goes unseen, while a test that wants one of its records meets it.
TEST_F(ScannedFile, AChunkOfNoWantedRecordIsNotRead) {
    const std::int32_t chunk = file_.directory().chunkCount() / 2;
    const std::int32_t first = file_.directory().firstRecordOf(chunk);
    const std::int32_t blockBytes = built_.parameters.blockSize * built_.parameters.blocksPerChunk;
    std::string damaged(built_.bytes.begin(), built_.bytes.end());
    std::fill_n(damaged.begin() + std::size_t(chunk) * std::size_t(blockBytes), blockBytes, '\xFF');
    folder_.write("MAIN", damaged);
    const std::uint32_t blockSize = std::uint32_t(built_.parameters.blockSize);
    auto endedEarly = [&](std::vector<std::int32_t> wanted) {
        ParallelScan scan(file_, folder_.file("MAIN"), 1, [&] {
            return std::make_unique<WantedRecords>(true, blockSize, std::span<const std::int32_t>(wanted));
        });
        bool early = false;
        for (std::size_t r = 0; r < scan.runCount(); ++r) {
            while (!scan.waitForRun(r)) {
            }
            early = early || scan.endedEarly(r);
            scan.release(r);
        }
        return early;
    };
    EXPECT_FALSE(endedEarly({0, first - 1, 3999}));
    EXPECT_TRUE(endedEarly({0, first, 3999}));
}

}  // namespace
}  // namespace vx
