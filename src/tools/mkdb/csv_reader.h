// Reads delimited rows (comma-separated unless told another delimiter):
// fields may be quoted, a quoted field may hold delimiters and doubled
// quotes; lines end in LF, CR LF or CR. A listing never
// holds a line break, so every row is one line and a quoted field ends with
// its line: one stray quote then costs that line alone instead of the rows
// up to the next quote. A UTF-8 byte-order mark before the first row, as
// spreadsheets write, is skipped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vx::mkdb {

class CsvReader {
public:
    // Reads from an open file that the caller keeps and closes.
    explicit CsvReader(std::FILE* file, char delimiter = ',');
    // Reads whole lines held in memory, which the caller keeps. Only at the
    // start of the input can there be a byte-order mark.
    CsvReader(std::string_view lines, bool atInputStart, char delimiter = ',');

    // Fills fields with the next row. Returns false at the end of the input
    // or on a malformed row (then error() says why, and reading goes on with
    // the next line).
    bool next(std::vector<std::string>& fields);

    // The line on which the row last returned started, counted from 1.
    std::uint64_t line() const { return rowLine_; }
    const std::string& error() const { return error_; }
    std::uint64_t bytesRead() const { return consumed_; }
    // Line ends read so far.
    std::uint64_t linesRead() const { return line_ - 1; }

private:
    int peek();
    int get();
    void skipByteOrderMark();
    // Consumes the rest of the line from c (the last byte read) on.
    void skipLine(int c);

    std::FILE* file_;  // null when reading from memory
    int delimiter_;    // compared with bytes read as unsigned
    std::vector<char> buffer_;
    const char* data_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t rowLine_ = 0;
    bool started_ = false;
    std::string error_;
};

}  // namespace vx::mkdb
