#include "output/layouts/delimited_ascii.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "output/layouts/listing_texts.h"

namespace vx {

namespace {

// The line is put together in a buffer on the stack and added to the text
// in one piece: an export writes millions of these.
class LineBuilder {
public:
    void quoted(std::string_view value) {
        put('"');
        put(value);
        put('"');
    }
    void comma() { put(','); }
    void quoted(unsigned value) {
        put('"');
        end_ = std::to_chars(end_, line_ + sizeof line_, value).ptr;
        put('"');
    }
    void put(std::string_view text) {
        if (text.empty()) return;  // an empty view may have no data
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    void put(char c) { *end_++ = c; }
    std::string_view text() const { return std::string_view(line_, static_cast<std::size_t>(end_ - line_)); }

private:
    // The record's texts are fewer than its 175 bytes, the two numbers at
    // most ten digits each; twelve pairs of quotes, eleven commas, CR LF.
    char line_[sizeof(ListingRecord) + 2 * 10 + 12 * 2 + 11 + 2];
    char* end_ = line_;
};

}  // namespace

void appendDelimitedAscii(const ListingRecord& record, BudgetString& line) {
    LineBuilder builder;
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
    line += builder.text();
}

BudgetString formatDelimitedAscii(const ListingRecord& record) {
    BudgetString line;
    line.reserve(192);
    appendDelimitedAscii(record, line);
    return line;
}

}  // namespace vx
