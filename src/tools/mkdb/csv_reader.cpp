#include "tools/mkdb/csv_reader.h"

#include <cstring>

namespace vx::mkdb {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
constexpr int kEnd = -1;
}  // namespace

CsvReader::CsvReader(std::FILE* file, char delimiter)
    : file_(file), delimiter_(static_cast<unsigned char>(delimiter)), buffer_(kBufferSize), data_(buffer_.data()) {}

CsvReader::CsvReader(std::string_view lines, bool atInputStart, char delimiter)
    : file_(nullptr),
      delimiter_(static_cast<unsigned char>(delimiter)),
      data_(lines.data()),
      end_(lines.size()),
      started_(!atInputStart) {}

int CsvReader::peek() {
    if (pos_ == end_) {
        if (file_ == nullptr) {
            return kEnd;
        }
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        pos_ = 0;
        if (end_ == 0) {
            return kEnd;
        }
    }
    return static_cast<unsigned char>(data_[pos_]);
}

int CsvReader::get() {
    const int c = peek();
    if (c != kEnd) {
        ++pos_;
        ++consumed_;
        // A CR alone ends a line too, as in files from older systems; the CR
        // of a CR LF pair leaves the count to its LF.
        if (c == '\n' || (c == '\r' && peek() != '\n')) {
            ++line_;
        }
    }
    return c;
}

void CsvReader::skipByteOrderMark() {
    // fread fills the buffer unless the input ends first, so the mark, if
    // there is one, lies whole in the first bytes.
    if (peek() != kEnd && end_ - pos_ >= 3 && std::memcmp(data_ + pos_, "\xEF\xBB\xBF", 3) == 0) {
        pos_ += 3;
        consumed_ += 3;
    }
}

void CsvReader::skipLine(int c) {
    while (c != '\n' && c != '\r' && c != kEnd) {
        c = get();
    }
    if (c == '\r' && peek() == '\n') {
        get();
    }
}

bool CsvReader::next(std::vector<std::string>& fields) {
    fields.clear();
    error_.clear();
    if (!started_) {
        started_ = true;
        skipByteOrderMark();
    }
    if (peek() == kEnd) {
        return false;
    }
    rowLine_ = line_;
    fields.emplace_back();
    for (;;) {
        std::string& field = fields.back();
        int c = get();
        if (c == '"' && field.empty()) {
            // A quoted field runs to the quote that is not doubled, on its line.
            for (;;) {
                c = get();
                if (c == kEnd || c == '\n' || c == '\r') {
                    error_ = "a quoted field is not closed on its line";
                    skipLine(c);
                    return false;
                }
                if (c == '"') {
                    if (peek() != '"') {
                        break;
                    }
                    get();
                }
                field.push_back(static_cast<char>(c));
            }
            c = get();
            if (c != delimiter_ && c != '\n' && c != '\r' && c != kEnd) {
                error_ = "text follows a closing quote";
                skipLine(c);
                return false;
            }
        } else {
            while (c != delimiter_ && c != '\n' && c != '\r' && c != kEnd) {
                field.push_back(static_cast<char>(c));
                c = get();
            }
        }
        if (c == delimiter_) {
            fields.emplace_back();
            continue;
        }
        if (c == '\r' && peek() == '\n') {
            get();
        }
        return true;
    }
}

}  // namespace vx::mkdb
