#include "tools/mkdb/sort_run_file.h"

#include <cerrno>
#include <cstring>

#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

namespace {
// Each open run holds one buffer: the merge reads from all runs at once.
constexpr std::size_t kBufferSize = 64 << 10;
constexpr std::size_t kHeadBytes = 2 * sizeof(std::uint32_t);
}  // namespace

SortRunWriter::SortRunWriter(std::string path)
    : path_(std::move(path)), file_(std::fopen(path_.c_str(), "wb")), buffer_(kBufferSize) {
    if (file_ == nullptr) {
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

SortRunWriter::~SortRunWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void SortRunWriter::flush() {
    written_ = written_ && (used_ == 0 || std::fwrite(buffer_.data(), used_, 1, file_) == 1);
    used_ = 0;
}

void SortRunWriter::add(std::string_view record, std::uint32_t number) {
    const std::uint32_t head[2] = {number, static_cast<std::uint32_t>(record.size())};
    if (used_ + kHeadBytes + record.size() > buffer_.size()) {
        flush();
        if (kHeadBytes + record.size() > buffer_.size()) {
            buffer_.resize(kHeadBytes + record.size());
        }
    }
    std::memcpy(buffer_.data() + used_, head, kHeadBytes);
    if (!record.empty()) {
        std::memcpy(buffer_.data() + used_ + kHeadBytes, record.data(), record.size());
    }
    used_ += kHeadBytes + record.size();
}

void SortRunWriter::finish() {
    flush();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed || !written_) {
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

SortRunReader::SortRunReader(std::string path)
    : path_(std::move(path)), file_(std::fopen(path_.c_str(), "rb")), buffer_(kBufferSize) {
    if (file_ == nullptr) {
        fail("cannot open " + path_ + ": " + std::strerror(errno) +
             (errno == EMFILE ? "; a larger --memory makes fewer runs" : ""));
    }
}

SortRunReader::~SortRunReader() { std::fclose(file_); }

bool SortRunReader::fill(std::size_t bytes) {
    if (end_ - pos_ >= bytes) {
        return true;
    }
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    if (buffer_.size() < bytes) {
        buffer_.resize(bytes);
    }
    end_ += std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    failOnError();
    return end_ >= bytes;
}

bool SortRunReader::next() {
    if (!fill(kHeadBytes)) {
        if (end_ != pos_) {
            fail("cannot read " + path_ + ": it ends inside a record");
        }
        return false;
    }
    std::uint32_t head[2];
    std::memcpy(head, buffer_.data() + pos_, kHeadBytes);
    pos_ += kHeadBytes;
    number = head[0];
    if (!fill(head[1])) {
        fail("cannot read " + path_ + ": it ends inside a record");
    }
    record = std::string_view(buffer_.data() + pos_, head[1]);
    pos_ += head[1];
    return true;
}

void SortRunReader::failOnError() const {
    if (std::ferror(file_)) {
        fail("cannot read " + path_ + ": " + std::strerror(errno));
    }
}

}  // namespace vx::mkdb
