#include "output/list_line.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "output/layouts/listing_texts.h"

namespace vx {

namespace {

constexpr std::int32_t kMarkerColumn = 1;
constexpr std::int32_t kNameColumn = 2;
constexpr std::int32_t kPhoneColumn = 66;  // a blank, then the twelve-character phone
constexpr std::size_t kPhoneWidth = 13;
constexpr std::uint32_t kDesignedWidth = 80;

// Where the columns are in a list of this width: at 80 columns as laid out
// above; a wider list gives its extra columns to the name and address, the
// place group and the phone keeping their places at the right edge.
struct Columns {
    std::size_t extra;      // columns beyond 80
    std::int32_t phone;     // first column of the phone group
    std::size_t textWidth;  // name, address and place
};

Columns columnsFor(std::uint32_t listWidth) {
    const std::size_t extra = listWidth > kDesignedWidth ? listWidth - kDesignedWidth : 0;
    const auto phone = static_cast<std::int32_t>(kPhoneColumn + extra);
    return {extra, phone, static_cast<std::size_t>(phone - kNameColumn)};
}

// What a mode puts between the name and the phone.
enum class Address { None, Street, Comma, Spaced };
enum class Place { None, Full, Short };

struct ModeLayout {
    std::size_t limit;  // the name and address end before this many characters
    Address address;
    Place place;
};

constexpr ModeLayout kModes[kDisplayModeCount] = {
    {40, Address::Street, Place::Full}, {40, Address::None, Place::Full},   {47, Address::Street, Place::Short},
    {64, Address::Comma, Place::None},  {64, Address::Spaced, Place::None},
};

// "123 MAIN ST APT 4"; no number when the listing has none.
std::string numberedStreet(const ListingRecord& listing) {
    std::string text;
    if (listing.houseNumber() != 0) text = std::to_string(listing.houseNumber()) + ' ';
    return text + streetText(listing);
}

// "123 MAIN ST,CITY,ST 12345"
std::string commaAddress(const ListingRecord& listing) {
    return numberedStreet(listing) + ',' + placeText(listing, ",", " ");
}

// "123 MAIN ST  CITY  ST  12345"; just the place when there is no street part.
std::string spacedAddress(const ListingRecord& listing) {
    std::string text = numberedStreet(listing);
    if (!text.empty()) text += "  ";
    return text + placeText(listing, "  ", "  ");
}

std::string addressText(const ListingRecord& listing, Address address) {
    switch (address) {
    case Address::Street: return numberedStreet(listing);
    case Address::Comma: return commaAddress(listing);
    case Address::Spaced: return spacedAddress(listing);
    case Address::None: break;
    }
    return {};
}

// " CITY          ST  12345": city cut or padded to 13, state and zip
// right-aligned in 2 and 6; the short group stops after the state.
std::string placeColumns(const ListingRecord& listing, Place place) {
    std::string city(fieldText(listing.city));
    std::string state(fieldText(listing.state));
    std::string zip(fieldText(listing.zip));
    char text[32];
    if (place == Place::Full)
        std::snprintf(text, sizeof text, " %-13.13s %2.2s %6.6s", city.c_str(), state.c_str(), zip.c_str());
    else
        std::snprintf(text, sizeof text, " %-13.13s %2.2s", city.c_str(), state.c_str());
    return text;
}

// Columns 2 to 65 of a line (more on a wider list), and how many of them
// are the name's colour.
struct LineText {
    std::string text;
    std::size_t nameCells = 0;
};

LineText lineText(const ListingRecord& listing, ModeLayout mode, const Columns& columns) {
    mode.limit += columns.extra;
    LineText line;
    line.text.assign(columns.textWidth, ' ');
    std::string_view name = fieldText(listing.name).substr(0, mode.limit);
    line.text.replace(0, name.size(), name);
    if (mode.address == Address::None) {
        line.nameCells = mode.limit;  // the name is padded to the limit
    } else {
        line.nameCells = name.size();
        std::string address = ' ' + addressText(listing, mode.address);
        address.resize(std::min(address.size(), mode.limit - name.size()));
        line.text.replace(name.size(), address.size(), address);
    }
    if (mode.place != Place::None) {
        std::string place = placeColumns(listing, mode.place);
        line.text.replace(mode.limit, place.size(), place);
    }
    return line;
}

void write(Surface& list, std::string_view text, std::int32_t column, std::int32_t row, Attribute attribute) {
    list.writeCells(text.data(), static_cast<std::uint32_t>(text.size()), column, row, attribute);
}

}  // namespace

int nextDisplayMode(int mode) {
    // Worked in 64 bits, so no value from an altered settings file overflows.
    long long next = (static_cast<long long>(mode) + 1) % kDisplayModeCount;
    return static_cast<int>(next < 0 ? next + kDisplayModeCount : next);
}

void drawListLine(Surface& list, std::int32_t row, const ListingRecord& listing, int displayMode, bool tagged,
                  bool highlighted) {
    auto shown = [highlighted](Attribute plain) { return highlighted ? attr::kEditing : plain; };

    const char marker = tagged ? glyph::kTagMark : ' ';
    list.writeCells(&marker, 1, kMarkerColumn, row, shown(attr::kNotice));

    const Columns columns = columnsFor(list.width());
    std::string phone = ' ' + phoneText(listing);
    phone.resize(kPhoneWidth, ' ');
    write(list, phone, columns.phone, row, shown(attr::kListPhone));

    if (displayMode < 0 || displayMode >= kDisplayModeCount) {
        list.fillRow(' ', kNameColumn, row, static_cast<std::uint32_t>(columns.textWidth), shown(attr::kListPlace));
        return;
    }
    LineText line = lineText(listing, kModes[displayMode], columns);
    std::string_view text = line.text;
    write(list, text.substr(0, line.nameCells), kNameColumn, row, shown(attr::kListName));
    write(list, text.substr(line.nameCells), kNameColumn + static_cast<std::int32_t>(line.nameCells), row,
          shown(attr::kListPlace));
}

}  // namespace vx
