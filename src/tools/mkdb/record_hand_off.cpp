/*
 * Takes records on the producing thread and calls the real sinks for them on a worker thread. The
 * functions from sink() and bytesSink() gather records in filling_, which the worker never
 * touches, and handOver() queues full blocks for work(). lock_ guards the queue and the flags, and
 * changed_ signals in both directions. finish() must follow the last record: it hands over the
 * partly filled block, waits for the worker and rethrows a sink's failure.
 */
#include "tools/mkdb/record_hand_off.h"

namespace vx::mkdb {

namespace {

// Records per block, and blocks that may wait for the worker.
constexpr std::size_t kBlockRecords = 8192;
// With one block being filled and one being passed on, at most four exist at once.
constexpr std::size_t kMostWaiting = 2;

}  // namespace

RecordHandOff::RecordHandOff(RecordSink sink, RecordBytesSink bytesSink)
    : sink_(std::move(sink)), bytesSink_(std::move(bytesSink)), worker_([this] { work(); }) {}

// Without finish(), queued blocks are still passed on, but a partly filled one is dropped and a
// failure goes untold.
RecordHandOff::~RecordHandOff() {
    if (worker_.joinable()) {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            ended_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
}

RecordSink RecordHandOff::sink() {
    if (!sink_) return {};
    return [this](std::uint32_t record, const IndexFields& fields) {
        filling_.fieldRecords.push_back(record);
        filling_.fields.push_back(fields);
        if (filling_.size() >= kBlockRecords) handOver();
    };
}

RecordBytesSink RecordHandOff::bytesSink() {
    if (!bytesSink_) return {};
    return [this](std::uint32_t record, std::string_view bytes) {
        filling_.byteRecords.push_back(record);
        filling_.bytes.append(bytes);
        filling_.byteEnds.push_back(static_cast<std::uint32_t>(filling_.bytes.size()));
        if (filling_.size() >= kBlockRecords) handOver();
    };
}

void RecordHandOff::handOver() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return waiting_.size() < kMostWaiting || failure_; });
    if (failure_) {  // finish() tells of it; nobody is left to hear the records
        filling_ = Block();
        return;
    }
    waiting_.push_back(std::move(filling_));
    filling_ = Block();
    guard.unlock();
    changed_.notify_all();
}

void RecordHandOff::work() {
    for (;;) {
        Block block;
        {
            std::unique_lock<std::mutex> guard(lock_);
            changed_.wait(guard, [this] { return !waiting_.empty() || ended_; });
            // The end counts only once the queue is empty, so blocks queued before it still reach
            // the sinks.
            if (waiting_.empty()) return;
            block = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Wakes a producer waiting for room; the sinks then run without the lock.
        changed_.notify_all();
        try {
            pass(block);
        } catch (...) {
            const std::lock_guard<std::mutex> guard(lock_);
            failure_ = std::current_exception();
            waiting_.clear();
            changed_.notify_all();
            return;
        }
    }
}

void RecordHandOff::pass(const Block& block) {
    for (std::size_t i = 0; i < block.fieldRecords.size(); ++i) {
        sink_(block.fieldRecords[i], block.fields[i]);
    }
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < block.byteRecords.size(); ++i) {
        // Ends of 10 and 25 give bytes 0 to 9 and 10 to 24.
        bytesSink_(block.byteRecords[i], std::string_view(block.bytes).substr(start, block.byteEnds[i] - start));
        start = block.byteEnds[i];
    }
}

void RecordHandOff::finish() {
    if (filling_.size() != 0) handOver();
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ended_ = true;
    }
    changed_.notify_all();
    worker_.join();
    // The worker has been joined, so failure_ can be read without the lock.
    if (failure_) std::rethrow_exception(failure_);
}

}  // namespace vx::mkdb
