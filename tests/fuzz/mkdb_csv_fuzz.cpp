// vorlaxen-mkdb's CSV reader and row check on any input: every row, good or
// bad, is exactly the next line (so a skipped row loses one line and no
// more), and a row the check accepts holds only what every reader can take
// back: printable ASCII without double quotes, within the widths of the
// listing record.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/input_listing.h"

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
            if (mkdb::parseListing(copy, format, listing).empty()) checkAccepted(listing, format);
        }
    }
    std::fclose(file);
    return 0;
}
