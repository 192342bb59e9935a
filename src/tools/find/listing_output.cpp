#include "tools/find/listing_output.h"

#include <string>

#include "output/layouts/delimited_ascii.h"
#include "output/layouts/fixed_length.h"
#include "output/layouts/galley.h"
#include "output/layouts/mailing_label.h"
#include "output/layouts/script_formats.h"

namespace vx::find {

namespace {

template <class Text>
void put(const Text& text, std::FILE* out) {
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

void writeHeader(OutputFormat format, std::FILE* out) {
    if (format == OutputFormat::Csv) put(csvHeader(), out);
}

void writeListing(OutputFormat format, const ListingRecord& listing, std::FILE* out) {
    switch (format) {
    case OutputFormat::Delimited: put(formatDelimitedAscii(listing), out); break;
    case OutputFormat::Galley: put(formatGalley(listing), out); break;
    case OutputFormat::Label: put(formatMailingLabel(listing), out); break;
    case OutputFormat::Card: put(formatBusinessCard(listing), out); break;
    case OutputFormat::Fixed: put(formatFixedLength(listing), out); break;
    case OutputFormat::Csv: put(formatCsvRecord(listing), out); break;
    case OutputFormat::Json: put(formatJsonLine(listing), out); break;
    }
}

}  // namespace vx::find
