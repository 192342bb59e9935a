// A forward scan of a keyed record file in runs of a few whole chunks, each
// block of them handed to a test that lets some of its records through. On
// several threads each thread takes the next run not yet taken and reads it
// through a descriptor of its own (the file table serves one thread); the
// caller takes the records that passed, run by run in file order, as each
// run is done, so it can work on the first runs while the threads read the
// later ones. Runs are short and the threads read only a few of them ahead
// of the caller, so what passed and waits for the caller stays small even
// when most records pass. The threads neither allocate from the memory
// budget nor touch any other shared state. On one thread the runs, a chunk
// each, are read by the caller itself when it asks for them. A test may
// instead keep what it makes of each run on its own side, room for which
// it can make before the scan starts: it is told the run of every block.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "search/records/keyed_record_file.h"
#include "search/records/passed_records.h"

namespace vx {

class ParallelScan {
public:
    // What the scan asks of every block. Each thread has one of its own.
    class BlockTest {
    public:
        virtual ~BlockTest() = default;
        // Adds the records of the block, numbered firstRecord up to endRecord,
        // that pass; false when one of them does not decode, which ends the
        // run there.
        virtual bool test(std::span<const unsigned char> block, std::int32_t firstRecord, std::int32_t endRecord,
                          PassedRecords& passed) = 0;
        // The blocks that follow are of run `run`, up to the next call: for
        // a test that keeps something of its own for each run.
        virtual void startRun(std::size_t /*run*/) {}
        // Whether the test wants to see any of the records firstRecord up
        // to endRecord: a chunk of none of them is not read at all.
        virtual bool wantsAnyOf(std::int32_t /*firstRecord*/, std::int32_t /*endRecord*/) const { return true; }
    };
    // Called on the caller's thread, once for each thread.
    using MakeTest = std::function<std::unique_ptr<BlockTest>()>;

    // Chunks per run on threads: short runs keep what waits for the caller
    // small, and each costs the threads and the caller only a lock.
    static constexpr std::int32_t kChunksPerRun = 4;

    // Starts `threads` threads (1: none, the caller reads) over the file at
    // hostPath, whose layout and directory the open file gives, in runs of
    // at most chunksPerRun chunks (0: as few runs as keep every thread
    // busy). Nothing starts when the file cannot be opened once per thread
    // (started() is then false).
    ParallelScan(KeyedRecordFile& file, const std::string& hostPath, unsigned threads, const MakeTest& makeTest,
                 std::int32_t chunksPerRun = kChunksPerRun);
    // Stops the threads that still run and waits for them.
    ~ParallelScan();
    ParallelScan(const ParallelScan&) = delete;
    ParallelScan& operator=(const ParallelScan&) = delete;

    // The runs such a scan cuts the file into, known before it starts: for
    // a test that keeps something for each run. 0 when the file has no
    // records or fewer chunks than threads, where nothing starts.
    static std::size_t runCountFor(KeyedRecordFile& file, unsigned threads, std::int32_t chunksPerRun = kChunksPerRun);

    bool started() const { return !runs_.empty(); }
    std::size_t runCount() const { return runs_.size(); }
    // Waits up to about a millisecond for run r; true once it is done. On
    // one thread it reads the run, so it is done.
    bool waitForRun(std::size_t r);
    // The records of run r that passed, in record order; after waitForRun
    // answered true.
    const PassedRecords& passed(std::size_t r) const { return runs_[r]->passed; }
    // The caller is done with run r (taken in order): its records are
    // freed, and the threads may read further ahead. They read at most a
    // few runs ahead of the caller, which bounds the memory the records take.
    void release(std::size_t r);
    // True when run r met a chunk it could not read or a record it could
    // not rebuild, and stopped there: a scan in one thread would end there.
    bool endedEarly(std::size_t r) const { return runs_[r]->endedEarly; }
    // Asks every thread to stop early (Escape).
    void stop();

private:
    struct Run {
        std::int32_t firstChunk = 0;
        std::int32_t endChunk = 0;
        PassedRecords passed;
        bool endedEarly = false;
        bool done = false;  // guarded by mutex_ while threads run
    };
    struct Worker {
        int descriptor = -1;
        std::unique_ptr<BlockTest> test;
        std::vector<unsigned char> chunk;
        std::thread thread;
    };

    bool openWorkers(const std::string& hostPath, std::size_t count, const MakeTest& makeTest);
    void cutRuns(std::int32_t chunks, std::size_t runs);
    void work(Worker& worker);
    void scan(Worker& worker, std::size_t r);
    bool wanted(const BlockTest& test, std::int32_t chunk) const;

    const KeyedRecordFile::Parameters parameters_;
    const ChunkDirectory& directory_;
    // Every chunk's first record, decoded once before the threads start.
    std::vector<std::int32_t> chunkFirsts_;
    const std::int32_t recordCount_;
    bool onCaller_ = false;  // one thread: the caller reads each run
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> nextRun_{0};
    // A run done, a run released, or the stop, told to whoever waits.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t released_ = 0;  // runs the caller is done with
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace vx
