// Takes what the main file's writing tells of each record (its index
// fields, its bytes) and passes it on, in record order, on a thread of its
// own: the indexes' sorts spill their runs as they fill, and the merge of
// the main file's records need not wait for them. Records travel in blocks
// of a few thousand, at most two blocks waiting, so what it holds is small
// beside the buffers of the files being written.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/mkdb/main_file.h"

namespace vx::mkdb {

class RecordHandOff {
public:
    // Either sink may be empty.
    RecordHandOff(RecordSink sink, RecordBytesSink bytesSink);
    ~RecordHandOff();
    RecordHandOff(const RecordHandOff&) = delete;
    RecordHandOff& operator=(const RecordHandOff&) = delete;

    // What to give writeMainFile in place of the sinks.
    RecordSink sink();
    RecordBytesSink bytesSink();

    // Waits until both sinks have heard of every record; an exception
    // thrown by a sink is thrown again here.
    void finish();

private:
    struct Block {
        std::vector<std::uint32_t> fieldRecords;
        std::vector<IndexFields> fields;
        std::vector<std::uint32_t> byteRecords;
        std::vector<std::uint32_t> byteEnds;  // where each record's bytes end in bytes
        std::string bytes;
        std::size_t size() const { return fieldRecords.size() + byteRecords.size(); }
    };
    void handOver();
    void work();
    void pass(const Block& block);

    RecordSink sink_;
    RecordBytesSink bytesSink_;
    Block filling_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Block> waiting_;
    bool ended_ = false;
    std::exception_ptr failure_;
    std::thread worker_;
};

}  // namespace vx::mkdb
