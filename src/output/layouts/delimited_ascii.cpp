#include "output/layouts/delimited_ascii.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "output/layouts/listing_texts.h"

namespace vx {

namespace {

// Writes the fields one after another; an export writes millions of lines.
class LineBuilder {
public:
    explicit LineBuilder(char* out) : end_(out) {}

    void quoted(std::string_view value) {
        put('"');
        put(value);
        put('"');
    }
    void comma() { put(','); }
    void quoted(unsigned value) {
        put('"');
        end_ = std::to_chars(end_, end_ + 10, value).ptr;
        put('"');
    }
    void put(std::string_view text) {
        if (text.empty()) return;  // an empty view may have no data
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    void put(char c) { *end_++ = c; }
    char* end() const { return end_; }

private:
    char* end_;
};

}  // namespace

char* writeDelimitedAscii(const ListingRecord& record, char* out) {
    LineBuilder builder(out);
    builder.quoted(fieldText(record.name));
    builder.comma();
    if (record.houseNumber() != 0) {
        builder.quoted(record.houseNumber());
    } else {
        builder.quoted(std::string_view());
    }
    const std::string_view texts[] = {fieldText(record.street), fieldText(record.suffix), fieldText(record.city),
                                      fieldText(record.state),  fieldText(record.zip),    fieldText(record.phone),
                                      fieldText(record.listingCode)};
    for (std::string_view text : texts) {
        builder.comma();
        builder.quoted(text);
    }
    builder.comma();
    builder.quoted(publicationYear(record).value_or(0));
    builder.comma();
    builder.quoted(employeeSizeText(record));
    builder.comma();
    builder.quoted(fieldText(record.sicCodes));
    builder.put("\r\n");
    return builder.end();
}

void appendDelimitedAscii(const ListingRecord& record, BudgetString& line) {
    char text[kDelimitedAsciiMaxBytes];
    line.append(text, static_cast<std::size_t>(writeDelimitedAscii(record, text) - text));
}

BudgetString formatDelimitedAscii(const ListingRecord& record) {
    BudgetString line;
    line.reserve(192);
    appendDelimitedAscii(record, line);
    return line;
}

}  // namespace vx
