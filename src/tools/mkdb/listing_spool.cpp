#include "tools/mkdb/listing_spool.h"

#include <cerrno>
#include <cstring>

#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/staging_directory.h"

namespace vx::mkdb {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
}

ListingSpool::ListingSpool(std::string path) : path_(std::move(path)), buffer_(kBufferSize) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr) {
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

ListingSpool::~ListingSpool() { remove(); }

void ListingSpool::remove() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!path_.empty()) {
        StagingDirectory::removeScratchFile(path_);
        path_.clear();
    }
    std::vector<char>().swap(buffer_);
}

void ListingSpool::flush() {
    if (used_ != 0 && std::fwrite(buffer_.data(), used_, 1, file_) != 1) {
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
    used_ = 0;
}

void ListingSpool::add(const PooledListing& listing, std::string_view name) {
    if (used_ + sizeof listing + name.size() > buffer_.size()) {
        flush();
    }
    std::memcpy(buffer_.data() + used_, &listing, sizeof listing);
    used_ += sizeof listing;
    std::memcpy(buffer_.data() + used_, name.data(), name.size());
    used_ += name.size();
}

void ListingSpool::finishWriting() {
    flush();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        fail("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

void ListingSpool::startReading() {
    if (file_ == nullptr) {
        file_ = std::fopen(path_.c_str(), "rb");
        if (file_ == nullptr) {
            fail("cannot open " + path_ + ": " + std::strerror(errno));
        }
    }
    std::rewind(file_);
    used_ = 0;
    pos_ = 0;
}

bool ListingSpool::fill(std::size_t bytes) {
    if (used_ - pos_ >= bytes) {
        return true;
    }
    std::memmove(buffer_.data(), buffer_.data() + pos_, used_ - pos_);
    used_ -= pos_;
    pos_ = 0;
    used_ += std::fread(buffer_.data() + used_, 1, buffer_.size() - used_, file_);
    if (std::ferror(file_)) {
        fail("cannot read " + path_ + ": " + std::strerror(errno));
    }
    return used_ >= bytes;
}

}  // namespace vx::mkdb
