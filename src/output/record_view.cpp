#include "output/record_view.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/layouts/listing_texts.h"
#include "output/list_line.h"

namespace vx {

namespace {

constexpr std::int32_t kTextColumn = 2;

class RecordViewWriter {
public:
    explicit RecordViewWriter(Surface& panel) : panel_(panel), width_(panel.width() >= 3 ? panel.width() - 3 : 0) {}

    std::uint32_t width() const { return width_; }

    // The text from column 2, padded with blanks to the view's width and cut there.
    void line(std::int32_t row, std::string text, Attribute attribute = attr::kListPlace) {
        text.resize(width_, ' ');
        write(row, kTextColumn, text, attribute);
    }

    // Cut where the view ends, before the right side of the frame.
    void write(std::int32_t row, std::int32_t column, std::string_view text, Attribute attribute = attr::kListPlace) {
        const std::int32_t end = kTextColumn + static_cast<std::int32_t>(width_) + 1;
        if (column >= end) return;
        text = text.substr(0, static_cast<std::size_t>(end - column));
        panel_.writeCells(text.data(), static_cast<std::uint32_t>(text.size()), column, row, attribute);
    }

private:
    Surface& panel_;
    std::uint32_t width_;
};

// The view writes the house number as a signed value, as mailing labels do.
std::string streetLine(const ListingRecord& listing) {
    std::string text;
    if (listing.houseNumber() != 0) text = std::to_string(static_cast<std::int32_t>(listing.houseNumber())) + ' ';
    return text + streetText(listing);
}

// "SIC Code(s): " and the codes cut or padded to 24.
std::string sicLine(const ListingRecord& listing) {
    std::string codes(fieldText(listing.sicCodes).substr(0, 24));
    codes.resize(24, ' ');
    return "SIC Code(s): " + codes;
}

}  // namespace

void drawRecordView(Surface& panel, const ListingRecord& listing) {
    RecordViewWriter view(panel);
    if (view.width() == 0) return;

    view.line(1, std::string(fieldText(listing.name)), attr::kListName);
    view.line(2, streetLine(listing));
    view.line(3, placeText(listing, ", ", " "));
    view.line(4, {});
    view.line(5, {});
    view.line(6, listing.sicCodes[0] != '\0' ? sicLine(listing) : std::string());

    std::optional<unsigned> year = publicationYear(listing);
    view.line(7, year ? "Publication Date: " + std::to_string(*year) : std::string());

    std::string_view size = employeeSizeText(listing);
    view.line(8, size.empty() ? std::string() : "# of Employees: " + std::string(size));
    // The phone goes last: the padded line before it spans its columns.
    if (view.width() >= 10)
        view.write(8, static_cast<std::int32_t>(view.width()) - 10, phoneText(listing), attr::kListPhone);
}

}  // namespace vx
