/*
 * Settles how the input is read from its first line alone, before any row is parsed. Command-line
 * options win over what the header suggests: a given delimiter replaces the counted one, and a
 * given encoding replaces the UTF-8 default. The header is then split with that delimiter, its
 * names are brought to UTF-8, and the column map is built from them. An empty result means
 * success; on an error the layout may be partly filled.
 */
#include "tools/mkdb/input_layout.h"

#include "tools/mkdb/csv_reader.h"

namespace vx::mkdb {

namespace {

// The order breaks ties: detectDelimiter() starts from the first entry, so the comma also serves a
// header with no delimiter at all.
constexpr char kDelimiters[] = {',', ';', '\t', '|'};

std::string_view firstLine(std::string_view lines) {
    return lines.substr(0, std::min(lines.find_first_of("\r\n"), lines.size()));
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

char detectDelimiter(std::string_view headerLine) {
    std::size_t counts[std::size(kDelimiters)] = {};
    bool quoted = false;
    for (char c : headerLine) {
        if (c == '"') {
            quoted = !quoted;  // a doubled quote toggles twice
            continue;
        }
        for (std::size_t i = 0; i < std::size(kDelimiters) && !quoted; ++i) {
            counts[i] += c == kDelimiters[i];
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < std::size(kDelimiters); ++i) {
        // Strictly greater, so a tie keeps the earlier delimiter: "a;b;c,d" gives ';' (2 to 1),
        // but "a,b;c" gives ','.
        if (counts[i] > counts[best]) best = i;
    }
    return kDelimiters[best];
}

std::string readInputLayout(std::string_view firstLines, DatabaseFormat format, const InputOptions& options,
                            InputLayout& layout) {
    layout.format = format;
    layout.noteChanges = options.noteChanges;
    layout.encodingGiven = options.encoding.has_value();
    layout.encoding = options.encoding.value_or(TextEncoding::Utf8);
    // Spreadsheets save "Unicode text" as UTF-16, which no byte of this
    // reader's would make sense of.
    if (startsWith(firstLines, "\xFF\xFE") || startsWith(firstLines, "\xFE\xFF")) {
        return "the input is UTF-16 text; save it as UTF-8 (or CSV) and build again";
    }
    // Left in place, the three mark bytes would become part of the first column's name. Removing
    // them before the test for empty input makes a file of only a mark count as empty.
    if (startsWith(firstLines, "\xEF\xBB\xBF")) {
        firstLines.remove_prefix(3);
    }
    if (firstLines.empty()) {
        return "the input is empty; the header is missing";
    }
    const std::string_view header = firstLine(firstLines);
    layout.delimiter = options.delimiter.value_or(detectDelimiter(header));
    CsvReader reader(header, false, layout.delimiter);
    std::vector<std::string> fields;
    if (!reader.next(fields)) {
        return "the header cannot be read: " + reader.error();
    }
    std::vector<std::string> names;
    for (const std::string& field : fields) {
        // Only the outcome is used; the folded text itself is dropped.
        const FoldedText folded = foldField(field, layout.encoding);
        if (folded.outcome == FoldedText::Outcome::InvalidUtf8) {
            return "the header is not UTF-8; if the file is in Windows or Latin-1 characters, give "
                   "--encoding cp1252 (or --encoding latin1)";
        }
        std::string name = toUtf8(field, layout.encoding);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
        names.push_back(std::move(name));
    }
    std::string error;
    layout.columns = ColumnMap::fromHeader(names, options.columns, error);
    return error;
}

}  // namespace vx::mkdb
