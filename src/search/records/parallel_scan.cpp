#include "search/records/parallel_scan.h"

#include <algorithm>
#include <chrono>

#include "base/platform/files.h"

namespace vx {

namespace {

// Runs per thread at the least, so that a small file still keeps every
// thread busy.
constexpr unsigned kRunsPerThread = 8;
// How far ahead of the caller the threads may read, in runs per thread.
constexpr std::size_t kRunsAheadPerThread = 2;

}  // namespace

// The caller polls for Escape between runs, so on its own it takes them a
// chunk at a time.
std::size_t ParallelScan::runCountFor(KeyedRecordFile& file, unsigned threads, std::int32_t chunksPerRun) {
    const std::int32_t chunks = file.directory().chunkCount();
    if (threads == 0 || chunks < std::int32_t(threads) || file.count() == 0) return 0;
    if (threads == 1) return std::size_t(chunks);
    std::size_t runs = std::size_t(threads) * kRunsPerThread;
    if (chunksPerRun > 0) runs = std::max(runs, std::size_t((chunks + chunksPerRun - 1) / chunksPerRun));
    return std::min(runs, std::size_t(chunks));
}

ParallelScan::ParallelScan(KeyedRecordFile& file, const std::string& hostPath, unsigned threads,
                           const MakeTest& makeTest, std::int32_t chunksPerRun)
    : parameters_(file.parameters()),
      directory_(file.directory()),
      chunkFirsts_(directory_.firstRecords()),
      recordCount_(file.count()) {
    const std::size_t runs = runCountFor(file, threads, chunksPerRun);
    if (runs == 0) return;
    onCaller_ = threads == 1;
    if (!openWorkers(hostPath, threads, makeTest)) return;
    cutRuns(directory_.chunkCount(), runs);
    if (onCaller_) return;
    for (auto& worker : workers_) worker->thread = std::thread([this, w = worker.get()] { work(*w); });
}

ParallelScan::~ParallelScan() {
    stop();
    for (auto& worker : workers_) {
        // Join before closing: a thread may still be reading through its descriptor.
        if (worker->thread.joinable()) worker->thread.join();
        platform::closeFile(worker->descriptor);
    }
}

bool ParallelScan::openWorkers(const std::string& hostPath, std::size_t count, const MakeTest& makeTest) {
    const std::size_t chunkBytes = std::size_t(std::min(parameters_.blocksPerChunk, parameters_.blockCount)) *
                                   static_cast<std::uint32_t>(parameters_.blockSize);
    for (std::size_t t = 0; t < count; ++t) {
        auto worker = std::make_unique<Worker>();
        worker->descriptor = platform::openFile(hostPath, platform::FileAccess::Read);
        if (worker->descriptor < 0) {
            for (auto& made : workers_) platform::closeFile(made->descriptor);
            // Emptied so that the destructor does not close these descriptors again.
            workers_.clear();
            return false;
        }
        worker->test = makeTest();
        worker->chunk.resize(chunkBytes);
        workers_.push_back(std::move(worker));
    }
    return true;
}

void ParallelScan::cutRuns(std::int32_t chunks, std::size_t runs) {
    for (std::size_t r = 0; r < runs; ++r) {
        auto run = std::make_unique<Run>();
        // Each run ends where the next begins, and with no more runs than chunks none is empty.
        // For 100 chunks in 32 runs, run 6 covers 18 to 21 and run 7 covers 21 to 25.
        run->firstChunk = static_cast<std::int32_t>(std::int64_t(chunks) * std::int64_t(r) / std::int64_t(runs));
        run->endChunk = static_cast<std::int32_t>(std::int64_t(chunks) * std::int64_t(r + 1) / std::int64_t(runs));
        runs_.push_back(std::move(run));
    }
}

void ParallelScan::stop() {
    {
        // Set under the mutex, though atomic, so that a worker between checking its condition and
        // going to sleep cannot miss the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

void ParallelScan::work(Worker& worker) {
    const std::size_t ahead = kRunsAheadPerThread * workers_.size();
    for (;;) {
        const std::size_t r = nextRun_.fetch_add(1);
        if (r >= runs_.size()) return;
        {
            std::unique_lock lock(mutex_);
            // With 4 threads, runs 0 to 7 start at once and run 8 waits for release(0). After a
            // stop the wait falls through and the scan reads no further chunk, so the remaining
            // runs are still marked done.
            changed_.wait(lock, [&] { return r < released_ + ahead || stopping_; });
        }
        scan(worker, r);
        {
            // The lock also publishes the run's results, which scan wrote without it.
            std::lock_guard lock(mutex_);
            runs_[r]->done = true;
        }
        changed_.notify_all();
    }
}

void ParallelScan::release(std::size_t r) {
    runs_[r]->passed.release();
    {
        std::lock_guard lock(mutex_);
        // Assumes ascending calls; releasing an earlier run later would move the limit back.
        released_ = r + 1;
    }
    changed_.notify_all();
}

bool ParallelScan::waitForRun(std::size_t r) {
    Run& run = *runs_[r];
    if (onCaller_) {
        // A repeated call must not scan again, or the run's records would be added twice.
        if (!run.done) scan(*workers_.front(), r);
        run.done = true;
        return true;
    }
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(1), [&] { return run.done; });
}

// A chunk whose records the test does not want, told by the first records
// of it and of the chunk after it, is passed over; one whose bounds do not
// decode is read, to meet its damage as any scan does.
bool ParallelScan::wanted(const BlockTest& test, std::int32_t c) const {
    const std::size_t at = static_cast<std::size_t>(c);
    const std::int32_t first = chunkFirsts_[at];
    const std::int32_t end = at + 1 < chunkFirsts_.size() ? chunkFirsts_[at + 1] : recordCount_;
    if (first < 0 || end < first) return true;
    return test.wantsAnyOf(first, end);
}

// Block record numbers as the reader counts them: from the chunk's first
// record, each block adding its count, never beyond the file's records.
void ParallelScan::scan(Worker& worker, std::size_t r) {
    Run& run = *runs_[r];
    worker.test->startRun(r);
    const std::uint32_t blockSize = static_cast<std::uint32_t>(parameters_.blockSize);
    std::vector<unsigned char>& chunk = worker.chunk;
    for (std::int32_t c = run.firstChunk; c < run.endChunk && !stopping_; ++c) {
        if (!wanted(*worker.test, c)) continue;
        const std::int64_t firstBlock = std::int64_t(c) * parameters_.blocksPerChunk;
        const std::int32_t blocks = static_cast<std::int32_t>(
            std::min<std::int64_t>(parameters_.blocksPerChunk, parameters_.blockCount - firstBlock));
        const std::uint32_t bytes = static_cast<std::uint32_t>(blocks) * blockSize;
        if (platform::readFileAt(worker.descriptor, chunk.data(), static_cast<std::uint32_t>(firstBlock * blockSize),
                                 bytes) != bytes) {
            run.endedEarly = true;
            return;
        }
        std::int64_t first = chunkFirsts_[std::size_t(c)];
        if (first < 0) {
            run.endedEarly = true;  // a descriptor that does not decode
            return;
        }
        for (std::int32_t b = 0; b < blocks; ++b) {
            std::span<const unsigned char> block(chunk.data() + std::size_t(b) * blockSize, blockSize);
            const std::int64_t end = std::min<std::int64_t>(first + BlockCursor::recordCountOf(block), recordCount_);
            if (!worker.test->test(block, static_cast<std::int32_t>(first), static_cast<std::int32_t>(end),
                                   run.passed)) {
                run.endedEarly = true;
                return;
            }
            first = end;
        }
    }
}

}  // namespace vx
