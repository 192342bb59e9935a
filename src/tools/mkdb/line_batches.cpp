#include "tools/mkdb/line_batches.h"

#include <cerrno>
#include <cstring>

#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/row_normaliser.h"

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

ParsedBatch parseBatch(const std::string& lines, const InputLayout& layout, bool atInputStart) {
    ParsedBatch batch;
    // Room for rows as short as a listing's gets, at once: rows that grow
    // the vector by doubling would copy every parsed row several times.
    constexpr std::size_t kShortRow = 48;
    batch.rows.reserve(lines.size() / kShortRow + 1);
    CsvReader reader(lines, atInputStart, layout.delimiter);
    RowNormaliser normaliser(layout);
    std::vector<std::string> fields;
    std::vector<std::string> row;
    if (atInputStart) {
        reader.next(fields);  // the header
    }
    for (;;) {
        if (!reader.next(fields)) {
            if (reader.error().empty()) {
                break;
            }
            ParsedRow& bad = batch.rows.emplace_back();
            bad.kind = ParsedRow::Kind::Rejected;
            bad.line = reader.line();
            bad.reason = reader.error();
            continue;
        }
        if (fields.size() == 1 && fields[0].empty()) {
            continue;  // a blank line
        }
        ParsedRow& parsed = batch.rows.emplace_back();
        parsed.line = reader.line();
        NormalisedRow normalised = normaliser.normalise(fields, row);
        parsed.changed = normalised.changed;
        parsed.changes = std::move(normalised.changes);
        switch (normalised.outcome) {
        case NormalisedRow::Outcome::Ready:
            parsed.reason = parseListing(row, layout.format, parsed.listing);
            parsed.kind = parsed.reason.empty() ? ParsedRow::Kind::Listing : ParsedRow::Kind::Rejected;
            break;
        case NormalisedRow::Outcome::Rejected:
            parsed.kind = ParsedRow::Kind::Rejected;
            parsed.reason = std::move(normalised.reason);
            break;
        case NormalisedRow::Outcome::InvalidUtf8:
            parsed.kind = ParsedRow::Kind::NotUtf8;
            parsed.reason = std::move(normalised.reason);
            break;
        }
    }
    batch.lineEnds = reader.linesRead();
    return batch;
}

}  // namespace vx::mkdb
