#include "tools/mkdb/sort_run_file.h"

#include <cerrno>
#include <cstring>

#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

SortRunWriter::SortRunWriter(std::string path) : path_(std::move(path)), file_(std::fopen(path_.c_str(), "wb")) {
    if (file_ == nullptr) {
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

SortRunWriter::~SortRunWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void SortRunWriter::add(std::string_view record, std::uint32_t number) {
    const std::uint32_t head[2] = {number, static_cast<std::uint32_t>(record.size())};
    written_ = written_ && std::fwrite(head, sizeof head, 1, file_) == 1 &&
               (record.empty() || std::fwrite(record.data(), record.size(), 1, file_) == 1);
}

void SortRunWriter::finish() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed || !written_) {
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

SortRunReader::SortRunReader(std::string path) : path_(std::move(path)), file_(std::fopen(path_.c_str(), "rb")) {
    if (file_ == nullptr) {
        fail("cannot open " + path_ + ": " + std::strerror(errno) +
             (errno == EMFILE ? "; a larger --memory makes fewer runs" : ""));
    }
}

SortRunReader::~SortRunReader() { std::fclose(file_); }

bool SortRunReader::next() {
    std::uint32_t head[2];
    if (std::fread(head, sizeof head, 1, file_) != 1) {
        failOnError();
        return false;
    }
    number = head[0];
    record.resize(head[1]);
    if (head[1] != 0 && std::fread(record.data(), head[1], 1, file_) != 1) {
        failOnError();
        fail("cannot read " + path_ + ": it ends inside a record");
    }
    return true;
}

void SortRunReader::failOnError() const {
    if (std::ferror(file_)) {
        fail("cannot read " + path_ + ": " + std::strerror(errno));
    }
}

}  // namespace vx::mkdb
