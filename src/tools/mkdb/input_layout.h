// How the builder reads its input, settled from the header line before
// any row is parsed: the delimiter, the character set and which column
// holds which field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/database/file_format.h"
#include "tools/mkdb/column_map.h"
#include "tools/mkdb/text_encoding.h"

namespace vx::mkdb {

// What the command line says about the input; what it leaves open is
// found from the header.
struct InputOptions {
    std::optional<char> delimiter;
    std::optional<TextEncoding> encoding;
    std::vector<NamedColumn> columns;
    bool noteChanges = false;  // --report: say what changed in each row
};

struct InputLayout {
    DatabaseFormat format = DatabaseFormat::ZipCoded;
    char delimiter = ',';
    TextEncoding encoding = TextEncoding::Utf8;
    bool encodingGiven = false;
    ColumnMap columns;
    bool noteChanges = false;
};

// The delimiter the header line uses: of ',' ';' tab and '|', the one
// found most often outside quotes (',' when none is).
char detectDelimiter(std::string_view headerLine);

// Reads the header at the start of the input (firstLines holds at least
// its first line, byte-order mark and all). The reason when the header
// cannot be read or leaves a field a listing needs without a column.
std::string readInputLayout(std::string_view firstLines, DatabaseFormat format, const InputOptions& options,
                            InputLayout& layout);

}  // namespace vx::mkdb
