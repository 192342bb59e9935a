// vorlaxen-mkdb's CSV reader and row check on any input: every row, good or
// bad, is exactly the next line (so a skipped row loses one line and no
// more), and a row the check accepts holds only what every reader can take
// back: printable ASCII without double quotes, within the widths of the
// listing record. The same for the whole reading of a file with a header
// of its own (columns by name, the delimiter found, each character set,
// rows normalised): rows in line order, and only UTF-8 input can hold
// bytes that are not UTF-8.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/input_layout.h"
#include "tools/mkdb/input_listing.h"
#include "tools/mkdb/line_batches.h"

using namespace vx;

namespace {

std::uint64_t lineCount(const std::uint8_t* data, std::size_t size) {
    std::uint64_t lines = 1;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))) ++lines;
    }
    return lines;
}

void checkStorable(const std::string& text, std::size_t width) {
    VX_FUZZ_CHECK(text.size() < width);
    for (char c : text) VX_FUZZ_CHECK(c >= 32 && c <= 126 && c != '"');
}

void checkAccepted(const mkdb::InputListing& listing, int format) {
    checkStorable(listing.name, sizeof(ListingRecord::name));
    VX_FUZZ_CHECK(!listing.name.empty());
    checkStorable(listing.city, sizeof(ListingRecord::city));
    checkStorable(listing.street + (listing.streetType.empty() ? "" : " " + listing.streetType),
                  sizeof(ListingRecord::street));
    checkStorable(listing.suffix, sizeof(ListingRecord::suffix));
    checkStorable(listing.sicCodes, sizeof(ListingRecord::sicCodes));
    VX_FUZZ_CHECK(listing.state.size() == 2);
    VX_FUZZ_CHECK(listing.zip.size() == (format == 3 ? 6u : 5u));
    VX_FUZZ_CHECK(listing.areaCode.size() == 3);
    VX_FUZZ_CHECK(listing.phone >= 2000000 && listing.phone <= 9999999);
    VX_FUZZ_CHECK(listing.houseNumber <= 0xFFFFFF);
    VX_FUZZ_CHECK(listing.employeeCode >= '0' && listing.employeeCode <= '9');
    VX_FUZZ_CHECK(listing.business == (listing.employeeCode != '0'));
    VX_FUZZ_CHECK(!(format == 1 && listing.business));
    VX_FUZZ_CHECK(listing.business || listing.sicCodes.empty());
}

// The input as a whole file: header first, then its rows.
void checkWholeFile(const std::uint8_t* data, std::size_t size, std::uint64_t lines) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (mkdb::TextEncoding encoding :
         {mkdb::TextEncoding::Utf8, mkdb::TextEncoding::Latin1, mkdb::TextEncoding::Cp1252}) {
        for (int format = 1; format <= 3; ++format) {
            mkdb::InputOptions options;
            options.encoding = encoding;
            options.noteChanges = format == 2;
            mkdb::InputLayout layout;
            if (!mkdb::readInputLayout(input, static_cast<DatabaseFormat>(format), options, layout).empty()) break;
            const mkdb::ParsedBatch batch = mkdb::parseBatch(input, layout, true);
            std::uint64_t previousLine = 1;  // the header's
            for (const mkdb::ParsedRow& row : batch.rows) {
                VX_FUZZ_CHECK(row.line > previousLine && row.line <= lines);
                previousLine = row.line;
                VX_FUZZ_CHECK(row.kind != mkdb::ParsedRow::Kind::NotUtf8 || encoding == mkdb::TextEncoding::Utf8);
                VX_FUZZ_CHECK(row.kind == mkdb::ParsedRow::Kind::Listing || !row.reason.empty());
                if (row.kind == mkdb::ParsedRow::Kind::Listing) checkAccepted(row.listing, format);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::FILE* file = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    mkdb::CsvReader reader(file);
    const std::uint64_t lines = lineCount(data, size);
    std::vector<std::string> fields;
    std::uint64_t rows = 0;
    std::uint64_t previousLine = 0;
    for (;;) {
        const bool read = reader.next(fields);
        if (!read && reader.error().empty()) break;
        ++rows;
        VX_FUZZ_CHECK(rows <= lines);
        VX_FUZZ_CHECK(reader.line() == previousLine + 1);  // one line each, none skipped over
        previousLine = reader.line();
        if (!read) continue;
        for (int format = 1; format <= 3; ++format) {
            std::vector<std::string> copy = fields;
            mkdb::InputListing listing;
            if (mkdb::parseListing(copy, static_cast<DatabaseFormat>(format), listing).empty())
                checkAccepted(listing, format);
        }
    }
    std::fclose(file);
    checkWholeFile(data, size, lines);
    return 0;
}
