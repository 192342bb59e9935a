#include "search/records/parallel_scan.h"

#include <algorithm>
#include <chrono>

#include "base/platform/files.h"

namespace vx {

namespace {

// Runs per thread at least: enough that the caller's share (working on
// what a run gave) starts soon and overlaps the reading of the later runs.
constexpr unsigned kRunsPerThread = 8;
// How far ahead of the caller the threads may read, in runs per thread.
constexpr std::size_t kRunsAheadPerThread = 2;

std::size_t runCountFor(std::int32_t chunks, unsigned threads, std::int32_t chunksPerRun) {
    std::size_t runs = std::size_t(threads) * kRunsPerThread;
    if (chunksPerRun > 0) runs = std::max(runs, std::size_t((chunks + chunksPerRun - 1) / chunksPerRun));
    return std::min(runs, std::size_t(chunks));
}

}  // namespace

ParallelScan::ParallelScan(const KeyedRecordFile& file, const std::string& hostPath, unsigned threads,
                           std::int32_t chunksPerRun)
    : parameters_(file.parameters()), directory_(file.directory()), recordCount_(file.count()) {
    const std::int32_t chunks = directory_.chunkCount();
    if (threads < 2 || chunks < std::int32_t(threads) || recordCount_ == 0) return;
    for (unsigned t = 0; t < threads; ++t) {
        auto worker = std::make_unique<Worker>();
        worker->descriptor = platform::openFile(hostPath, platform::FileAccess::Read);
        if (worker->descriptor < 0) {
            for (auto& made : workers_) platform::closeFile(made->descriptor);
            workers_.clear();
            return;
        }
        worker->cursor = std::make_unique<BlockCursor>(parameters_.nibbleCoding,
                                                       static_cast<std::uint32_t>(parameters_.blockSize));
        worker->chunk.resize(std::size_t(std::min(parameters_.blocksPerChunk, parameters_.blockCount)) *
                             static_cast<std::uint32_t>(parameters_.blockSize));
        workers_.push_back(std::move(worker));
    }
    const std::size_t runs = runCountFor(chunks, threads, chunksPerRun);
    for (std::size_t r = 0; r < runs; ++r) {
        auto run = std::make_unique<Run>();
        run->firstChunk = static_cast<std::int32_t>(std::int64_t(chunks) * std::int64_t(r) / std::int64_t(runs));
        run->endChunk = static_cast<std::int32_t>(std::int64_t(chunks) * std::int64_t(r + 1) / std::int64_t(runs));
        runs_.push_back(std::move(run));
    }
}

ParallelScan::~ParallelScan() {
    stop();
    for (auto& worker : workers_) {
        if (worker->thread.joinable()) worker->thread.join();
        platform::closeFile(worker->descriptor);
    }
}

void ParallelScan::start(Visit visit) {
    if (!ready() || visit_) return;
    visit_ = std::move(visit);
    for (auto& worker : workers_) worker->thread = std::thread([this, w = worker.get()] { work(*w); });
}

void ParallelScan::work(Worker& worker) {
    const std::size_t ahead = kRunsAheadPerThread * workers_.size();
    for (;;) {
        const std::size_t r = nextRun_.fetch_add(1);
        if (r >= runs_.size()) return;
        while (r >= released_.load(std::memory_order_acquire) + ahead && !stopping_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        scan(worker, r);
        runs_[r]->done.store(true, std::memory_order_release);
    }
}

bool ParallelScan::waitForRun(std::size_t r) {
    if (runs_[r]->done.load(std::memory_order_acquire)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return runs_[r]->done.load(std::memory_order_acquire);
}

// Block record numbers as the reader counts them: from the chunk's first
// record, each block adding its count, never beyond the file's records.
void ParallelScan::scan(Worker& worker, std::size_t r) {
    Run& run = *runs_[r];
    const std::uint32_t blockSize = static_cast<std::uint32_t>(parameters_.blockSize);
    std::vector<unsigned char>& chunk = worker.chunk;
    BlockCursor& cursor = *worker.cursor;
    for (std::int32_t c = run.firstChunk; c < run.endChunk && !stopping_; ++c) {
        const std::int64_t firstBlock = std::int64_t(c) * parameters_.blocksPerChunk;
        const std::int32_t blocks = static_cast<std::int32_t>(
            std::min<std::int64_t>(parameters_.blocksPerChunk, parameters_.blockCount - firstBlock));
        const std::uint32_t bytes = static_cast<std::uint32_t>(blocks) * blockSize;
        if (platform::readFileAt(worker.descriptor, chunk.data(), static_cast<std::uint32_t>(firstBlock * blockSize),
                                 bytes) != bytes) {
            run.endedEarly = true;
            break;
        }
        std::int64_t first = directory_.firstRecordOf(c);
        for (std::int32_t b = 0; b < blocks; ++b) {
            std::span<const unsigned char> block(chunk.data() + std::size_t(b) * blockSize, blockSize);
            const std::int64_t end = std::min<std::int64_t>(first + BlockCursor::recordCountOf(block), recordCount_);
            cursor.start(block, static_cast<std::int32_t>(first), static_cast<std::int32_t>(end));
            while (cursor.next()) {
                if (!visit_(r, cursor.number(), cursor.record(), cursor.keptPrefix())) run.metDamage = true;
            }
            if (cursor.number() + 1 < end) {
                run.endedEarly = true;
                break;
            }
            first = end;
        }
        if (run.endedEarly) break;
    }
}

}  // namespace vx
