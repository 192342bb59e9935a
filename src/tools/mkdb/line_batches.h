// The input read in batches of whole lines, so that the rows of each batch
// can be parsed on a thread of its own while the batches are still taken
// in input order. A listing never spans lines (a quoted field ends with its
// line), so a batch boundary never splits a row.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/mkdb/input_layout.h"
#include "tools/mkdb/input_listing.h"
#include "tools/mkdb/listing_spool.h"

namespace vx::mkdb {

class LineBatchReader {
public:
    // Reads from an open file that the caller keeps and closes; name is
    // for messages. Batches are about batchBytes long, longer when a line is.
    LineBatchReader(std::FILE* file, std::string name, std::size_t batchBytes);

    // The next batch; false at the end. The first call gives a batch even
    // for an empty input. Fails the build when the input cannot be read.
    bool next(std::string& lines);
    std::uint64_t bytesRead() const { return bytesRead_; }

private:
    // Where the last complete line of lines ends, looking no further back
    // than from; 0 when none does.
    static std::size_t lastLineEnd(const std::string& lines, std::size_t from);

    std::FILE* file_;
    std::string name_;
    std::size_t batchBytes_;
    std::string carry_;  // the start of a line that the last batch cut off
    bool started_ = false;
    bool ended_ = false;
    std::uint64_t bytesRead_ = 0;
};

// One row of a batch as the parser left it. Blank lines and the header
// leave no row.
struct ParsedRow {
    // NotUtf8: bytes that are not UTF-8 where the input was to be UTF-8,
    // which ends the build (the file is in another character set).
    enum class Kind : std::uint8_t { Listing, Rejected, NotUtf8 };
    Kind kind;
    std::uint64_t line;  // where the row starts, counted from the batch's first line as 1
    std::string reason;  // why a row is rejected (empty: nothing)
    InputListing listing;
    PooledListing pooled{};  // the listing's pool numbers, once its texts are pooled
    bool changed = false;    // the input's texts were folded, split or rewritten
    std::string changes;     // what changed, when the layout notes changes
};

struct ParsedBatch {
    std::vector<ParsedRow> rows;
    std::uint64_t lineEnds = 0;  // lines the batch holds
};

// Parses, normalises and checks the rows of a batch. The first batch of
// the input starts with the header row, which the layout was read from.
ParsedBatch parseBatch(const std::string& lines, const InputLayout& layout, bool atInputStart);

}  // namespace vx::mkdb
