#include "output/layouts/delimited_ascii.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "output/layouts/listing_texts.h"

namespace vx {

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// The length of a fixed field's text: up to its first NUL, or its whole
// width when there is none, as fieldText finds it, eight bytes at a time.
template <std::size_t N>
std::size_t textLength(const char (&field)[N]) {
    // A borrow runs towards the more significant bytes, which come first
    // in memory on a big-endian machine.
    if constexpr (std::endian::native != std::endian::little) return strnlen(field, N);
    std::size_t i = 0;
    for (; i + 8 <= N; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, field + i, 8);
        // The lowest marked byte is the first zero byte; above it a mark
        // may be wrong, but only the first one counts.
        const std::uint64_t zeros = (word - kLowBits) & ~word & kTopBits;
        if (zeros != 0) return i + static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
    }
    while (i < N && field[i] != '\0') ++i;
    return i;
}

// Writes the fields one after another; an export writes millions of lines.
class LineBuilder {
public:
    explicit LineBuilder(char* out) : end_(out) {}

    // A field is copied at its whole width, a fixed-size copy of a few wide
    // stores, and the end moved on by its text's length only: what follows
    // overwrites the rest. Room for every field's whole width is in the
    // line's most bytes.
    template <std::size_t N>
    void quoted(const char (&field)[N]) {
        put('"');
        std::memcpy(end_, field, N);
        end_ += textLength(field);
        put('"');
    }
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
    builder.quoted(record.name);
    builder.comma();
    if (record.houseNumber() != 0) {
        builder.quoted(record.houseNumber());
    } else {
        builder.quoted(std::string_view());
    }
    builder.comma();
    builder.quoted(record.street);
    builder.comma();
    builder.quoted(record.suffix);
    builder.comma();
    builder.quoted(record.city);
    builder.comma();
    builder.quoted(record.state);
    builder.comma();
    builder.quoted(record.zip);
    builder.comma();
    builder.quoted(record.phone);
    builder.comma();
    builder.quoted(record.listingCode);
    builder.comma();
    builder.quoted(publicationYear(record).value_or(0));
    builder.comma();
    builder.quoted(employeeSizeText(record));
    builder.comma();
    builder.quoted(record.sicCodes);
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
