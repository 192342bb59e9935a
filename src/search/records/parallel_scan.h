// A forward scan of a keyed record file split over several threads: the
// file is cut into runs of whole chunks, more runs than threads, and each
// thread takes the next run not yet taken, reads it through a descriptor
// of its own (the file table serves one thread) and hands every record it
// rebuilds to the caller's visit, on the thread. The caller takes the runs
// in file order as each is done, so it can work on the first runs while the
// threads read the later ones. What a visit keeps of a run is the caller's:
// the threads read only a few runs ahead of it, which bounds that memory.
// The threads neither allocate from the memory budget nor touch any other
// shared state, and neither may a visit.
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
    // One record of run `run`: its number, its bytes, and how many leading
    // bytes it shares with the record before it in its block (0 for a
    // block's first). Called on the threads, the records of a run in file
    // order. False when the record does not decode: it is passed over, and
    // the run notes that it met damage.
    using Visit = std::function<bool(std::size_t run, std::int32_t number, std::span<const unsigned char> record,
                                     std::uint32_t kept)>;

    // Prepares `threads` threads over the file at hostPath, whose layout
    // and directory the open file gives, in runs of at most chunksPerRun
    // chunks (0: as few runs as keep every thread busy). Nothing is
    // prepared when the file cannot be opened once per thread or has fewer
    // chunks than threads (ready() is then false).
    ParallelScan(const KeyedRecordFile& file, const std::string& hostPath, unsigned threads,
                 std::int32_t chunksPerRun = 0);
    // Stops the threads that still run and waits for them.
    ~ParallelScan();
    ParallelScan(const ParallelScan&) = delete;
    ParallelScan& operator=(const ParallelScan&) = delete;

    bool ready() const { return !runs_.empty(); }
    std::size_t runCount() const { return runs_.size(); }
    // Starts the threads, once, when ready.
    void start(Visit visit);
    // Waits up to about a millisecond for run r; true once it is done.
    bool waitForRun(std::size_t r);
    // The caller is done with run r (taken in order): the threads may read
    // further ahead.
    void release(std::size_t r) { released_.store(r + 1, std::memory_order_release); }
    // True when run r met a chunk it could not read or a record it could
    // not rebuild, and stopped there: a scan in one thread would end there.
    bool endedEarly(std::size_t r) const { return runs_[r]->endedEarly; }
    // True when a visit of run r answered that its record does not decode.
    bool metDamage(std::size_t r) const { return runs_[r]->metDamage; }
    // Asks every thread to stop early (Escape).
    void stop() { stopping_ = true; }

private:
    struct Run {
        std::int32_t firstChunk = 0;
        std::int32_t endChunk = 0;
        bool endedEarly = false;
        bool metDamage = false;
        std::atomic<bool> done{false};
    };
    struct Worker {
        int descriptor = -1;
        std::unique_ptr<BlockCursor> cursor;  // made here: its buffer comes from the budget
        std::vector<unsigned char> chunk;
        std::thread thread;
    };

    void work(Worker& worker);
    void scan(Worker& worker, std::size_t r);

    const KeyedRecordFile::Parameters parameters_;
    const ChunkDirectory& directory_;
    const std::int32_t recordCount_;
    Visit visit_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> nextRun_{0};
    std::atomic<std::size_t> released_{0};  // runs the caller is done with
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace vx
