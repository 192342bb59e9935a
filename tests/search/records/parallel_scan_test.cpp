#include "search/records/parallel_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/memory_stream.h"
#include "base/temp_dir.h"
#include "search/keyed_file_builder.h"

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
    testing_support::TempDir folder_;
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

TEST_F(ScannedFile, DoesNotStartWithoutItsFile) {
    EXPECT_FALSE(ParallelScan(file_, folder_.file("ELSEWHERE"), 2, everyRecord()).started());
    EXPECT_FALSE(ParallelScan(file_, folder_.file("ELSEWHERE"), 1, everyRecord()).started());
}

}  // namespace
}  // namespace vx
