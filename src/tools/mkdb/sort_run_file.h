// A sorted run of main-file records on disk, written once and read back
// once while the runs are merged. Per record: its number and its length
// (4 bytes each, in this machine's order, since the file lives only as long
// as the build), then its bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vx::mkdb {

class SortRunWriter {
public:
    explicit SortRunWriter(std::string path);
    ~SortRunWriter();
    SortRunWriter(const SortRunWriter&) = delete;
    SortRunWriter& operator=(const SortRunWriter&) = delete;

    void add(std::string_view record, std::uint32_t number);
    // Fails the build when anything could not be written.
    void finish();

private:
    void flush();

    std::string path_;
    std::FILE* file_;
    // Records are gathered here and written in large pieces: a call to
    // fwrite per record costs more than the sort itself.
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool written_ = true;
};

class SortRunReader {
public:
    explicit SortRunReader(std::string path);
    ~SortRunReader();
    SortRunReader(const SortRunReader&) = delete;
    SortRunReader& operator=(const SortRunReader&) = delete;

    // Reads the next record into record and number; false at the end.
    // The record stays valid until the next call.
    bool next();

    std::string_view record;
    std::uint32_t number = 0;

private:
    void failOnError() const;
    // Makes at least `bytes` unread bytes available; false at the end.
    bool fill(std::size_t bytes);

    std::string path_;
    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

}  // namespace vx::mkdb
