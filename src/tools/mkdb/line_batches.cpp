#include "tools/mkdb/line_batches.h"

#include <cerrno>
#include <cstring>

#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/csv_reader.h"

namespace vx::mkdb {

LineBatchReader::LineBatchReader(std::FILE* file, std::string name, std::size_t batchBytes)
    : file_(file), name_(std::move(name)), batchBytes_(batchBytes) {}

std::size_t LineBatchReader::lastLineEnd(const std::string& lines, std::size_t from) {
    for (std::size_t i = lines.size(); i > from; --i) {
        const char c = lines[i - 1];
        // A CR ends a line unless an LF follows; the last byte's CR cannot
        // tell yet.
        if (c == '\n' || (c == '\r' && i < lines.size())) {
            return i;
        }
    }
    return 0;
}

bool LineBatchReader::next(std::string& lines) {
    lines.swap(carry_);
    carry_.clear();
    const bool first = !started_;
    started_ = true;
    while (!ended_) {
        const std::size_t old = lines.size();
        lines.resize(old + batchBytes_);
        const std::size_t got = std::fread(lines.data() + old, 1, batchBytes_, file_);
        lines.resize(old + got);
        bytesRead_ += got;
        if (got < batchBytes_) {
            if (std::ferror(file_)) {
                fail("cannot read " + name_ + ": " + std::strerror(errno));
            }
            if (std::feof(file_)) {
                ended_ = true;
                break;
            }
        }
        // Only the new bytes can end a line, and the CR before them, which
        // could not tell before.
        const std::size_t end = lastLineEnd(lines, old == 0 ? 0 : old - 1);
        if (end != 0) {
            carry_.assign(lines, end);
            lines.resize(end);
            return true;
        }
    }
    return first || !lines.empty();
}

ParsedBatch parseBatch(const std::string& lines, int format, bool atInputStart) {
    ParsedBatch batch;
    // Room for rows as short as a listing's gets, at once: rows that grow
    // the vector by doubling would copy every parsed row several times.
    constexpr std::size_t kShortRow = 48;
    batch.rows.reserve(lines.size() / kShortRow + 1);
    CsvReader reader(lines, atInputStart);
    std::vector<std::string> fields;
    if (atInputStart) {
        ParsedRow& header = batch.rows.emplace_back();
        header.kind = ParsedRow::Kind::Header;
        header.line = 1;
        if (!reader.next(fields)) {
            header.reason =
                reader.error().empty() ? std::string("the input is empty; the header is missing") : reader.error();
            batch.lineEnds = reader.linesRead();
            return batch;
        }
        header.reason = checkHeader(fields);
        if (!header.reason.empty()) {
            return batch;
        }
    }
    for (;;) {
        if (!reader.next(fields)) {
            if (reader.error().empty()) {
                break;
            }
            batch.rows.push_back({ParsedRow::Kind::Rejected, reader.line(), reader.error(), {}});
            continue;
        }
        if (fields.size() == 1 && fields[0].empty()) {
            continue;  // a blank line
        }
        ParsedRow& row = batch.rows.emplace_back();
        row.line = reader.line();
        row.reason = parseListing(fields, format, row.listing);
        row.kind = row.reason.empty() ? ParsedRow::Kind::Listing : ParsedRow::Kind::Rejected;
    }
    batch.lineEnds = reader.linesRead();
    return batch;
}

}  // namespace vx::mkdb
