// A forward scan of a keyed record file split over several threads: the
// file is cut into runs of whole chunks, more runs than threads, and each
// thread takes the next run not yet taken, reads it through a descriptor
// of its own (the file table serves one thread) and tests every record it
// rebuilds. The caller takes the record numbers that passed, run by run in
// file order, as each run is done, so it can work on the first runs while
// the threads read the later ones. The threads neither allocate from the memory
// budget nor touch any other shared state; the numbers that passed are
// held outside the budget, for a few runs at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "search/records/keyed_record_file.h"

namespace vx {

class ParallelScan {
public:
    // Whether a record passes, given its bytes, how many leading bytes it
    // shares with the record before it in its block, and whether that one
    // passed. Called on the threads.
    using Test = std::function<bool(std::span<const unsigned char> record, std::uint32_t kept, bool previousPassed)>;

    // Starts `threads` threads over the file at hostPath, whose layout and
    // directory the open file gives. Nothing starts when the file cannot be
    // opened once per thread (started() is then false).
    ParallelScan(const KeyedRecordFile& file, const std::string& hostPath, unsigned threads, Test test);
    // Stops the threads that still run and waits for them.
    ~ParallelScan();
    ParallelScan(const ParallelScan&) = delete;
    ParallelScan& operator=(const ParallelScan&) = delete;

    bool started() const { return !runs_.empty(); }
    std::size_t runCount() const { return runs_.size(); }
    // Waits up to about a millisecond for run r; true once it is done.
    bool waitForRun(std::size_t r);
    // The record numbers of run r that passed, ascending; after waitForRun
    // answered true.
    const std::vector<std::int32_t>& passed(std::size_t r) const { return runs_[r]->passed; }
    // The caller is done with run r (taken in order): its numbers are freed,
    // and the threads may read further ahead. They read at most a few runs
    // ahead of the caller, which bounds the memory the numbers take.
    void release(std::size_t r);
    // True when run r met a chunk it could not read or a record it could
    // not rebuild, and stopped there: a scan in one thread would end there.
    bool endedEarly(std::size_t r) const { return runs_[r]->endedEarly; }
    // Asks every thread to stop early (Escape).
    void stop() { stopping_ = true; }

private:
    struct Run {
        std::int32_t firstChunk = 0;
        std::int32_t endChunk = 0;
        std::vector<std::int32_t> passed;
        bool endedEarly = false;
        std::atomic<bool> done{false};
    };
    struct Worker {
        int descriptor = -1;
        std::unique_ptr<BlockCursor> cursor;  // made here: its buffer comes from the budget
        std::vector<unsigned char> chunk;
        std::thread thread;
    };

    void work(Worker& worker);
    void scan(Worker& worker, Run& run);

    const KeyedRecordFile::Parameters parameters_;
    const ChunkDirectory& directory_;
    const std::int32_t recordCount_;
    Test test_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> nextRun_{0};
    std::atomic<std::size_t> released_{0};  // runs the caller is done with
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace vx
