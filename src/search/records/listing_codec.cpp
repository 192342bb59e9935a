/*
 * Turns a stored listing, a record of the keyed file, into the fields of a ListingRecord. A record
 * is a name, a fixed run of bit-packed fields, the house number bytes and a rest of plain text.
 * The codec derives the bit layout once from the last indexes of its string tables, and decode
 * then parses each record with it. Fields hold either small numbers or indexes into those tables,
 * and the database format decides which fields exist and how the rest is divided. An index outside
 * its table, or a record too short for its layout, makes decode return false.
 */
#include "search/records/listing_codec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx {

namespace {

// Phone numbers are stored less this base: a stored 0 is 2000000, and 7999999 is the largest value
// that decodes, since it reaches 9999999.
constexpr std::uint32_t kNumberBase = 2000000;
constexpr std::uint32_t kLargestNumber = 9999999;

// The 40 symbols of packed address texts.
constexpr char symbolCharacter(std::uint32_t symbol) {
    // Symbol 0 is the end mark: unpackText stops at it and never copies it out.
    if (symbol == 0) return '\0';
    if (symbol == 2) return ',';
    if (symbol == 3) return '-';
    if (symbol >= 4 && symbol <= 13) return static_cast<char>('0' + (symbol - 4));
    if (symbol >= 14 && symbol <= 39) return static_cast<char>('A' + (symbol - 14));
    return ' ';  // 1, and anything a damaged value makes up
}

std::string_view asText(std::span<const unsigned char> bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// An entry's text: its bytes up to the first NUL (or all of them).
std::string_view entryText(StringTable* table, std::uint32_t index) {
    // The upper bound keeps the cast to a signed index from turning negative.
    if (table == nullptr || index > 0x7FFFFFFFu) return {};
    std::span<const unsigned char> bytes = table->entry(static_cast<std::int32_t>(index));
    if (bytes.data() == nullptr) return {};
    std::string_view text = asText(bytes);
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

// Lets callers tell an index past the table from an entry whose text is empty; entryText gives an
// empty view for both. The last index itself is valid.
bool hasEntry(StringTable* table, std::uint32_t index) {
    return table != nullptr && index <= 0x7FFFFFFFu &&
           static_cast<std::int32_t>(index) <= table->lastIndex();
}

// A text stored with the top bit set on its last character, cleared into
// buffer; false when no character ends it before the end of the bytes.
bool takeInline(std::span<const unsigned char>& bytes, char* buffer, std::size_t capacity,
                std::string_view& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = bytes[i];
        // Characters beyond the capacity are dropped but still scanned, so bytes moves past the
        // whole text and the next part starts at the right place.
        if (n < capacity) buffer[n++] = static_cast<char>(c & 0x7F);
        if (c & 0x80) {
            bytes = bytes.subspan(i + 1);
            text = std::string_view(buffer, n);
            return true;
        }
    }
    return false;
}

// A NUL-terminated text; an unterminated one runs to the end of the bytes.
std::string_view takeTerminated(std::span<const unsigned char>& bytes) {
    std::string_view all = asText(bytes);
    std::size_t end = std::min(all.find('\0'), all.size());
    // Steps over the NUL as well; the bound matters when there is none, as end + 1 would then lie
    // past the end.
    bytes = bytes.subspan(std::min(end + 1, bytes.size()));
    return all.substr(0, end);
}

template <std::size_t N>
void setCode(char (&field)[N], std::string_view text) {
    setField(field, text.substr(0, 1));
}

}  // namespace

// The number of bits needed to hold the last index: 5 needs 3, 8 needs 4. A table whose last index
// is 0 or less needs none, and its field then always reads as 0.
std::uint32_t indexWidth(std::int32_t lastIndex) {
    std::uint32_t width = 0;
    for (std::uint32_t n = lastIndex > 0 ? static_cast<std::uint32_t>(lastIndex) : 0; n != 0; n >>= 1) ++width;
    return width;
}

ListingLayout ListingLayout::residential(std::int32_t addressLastIndex) {
    ListingLayout layout;
    layout.width_[index(ListingField::Address)] = indexWidth(addressLastIndex);
    static constexpr std::array order{ListingField::Address, ListingField::HouseBytes, ListingField::Phone};
    layout.place(order);
    return layout;
}

ListingLayout ListingLayout::withTowns(std::int32_t townLastIndex, std::int32_t streetLastIndex,
                                       std::int32_t typeLastIndex, std::int32_t publicationLastIndex,
                                       std::int32_t employeeLastIndex) {
    ListingLayout layout;
    layout.width_[index(ListingField::Town)] = indexWidth(townLastIndex);
    layout.width_[index(ListingField::Street)] = indexWidth(streetLastIndex);
    layout.width_[index(ListingField::StreetType)] = indexWidth(typeLastIndex);
    layout.width_[index(ListingField::Publication)] = indexWidth(publicationLastIndex);
    layout.width_[index(ListingField::Employee)] = indexWidth(employeeLastIndex);
    static constexpr std::array order{ListingField::Town,        ListingField::Street,
                                      ListingField::StreetType,  ListingField::Publication,
                                      ListingField::Employee,    ListingField::HouseBytes,
                                      ListingField::Phone};
    layout.place(order);
    return layout;
}

// Packs the fields against the last bit of the field bytes, with at least
// one clear bit in front of them.
void ListingLayout::place(std::span<const ListingField> order) {
    width_[index(ListingField::HouseBytes)] = kHouseBytesWidth;
    width_[index(ListingField::Phone)] = kPhoneWidth;
    // Counts the clear bit in front. The name runs as long as bytes have their top bit set, so the
    // first byte of the bit fields must have it clear or parse would take it for a letter.
    std::uint32_t total = 1;
    for (ListingField field : order) total += width_[index(field)];
    bytes_ = (total + 7) / 8;
    // With fields of 30 bits in all, total is 31, the fields take 4 bytes and the first starts at
    // bit 2; the spare bits all lie in front.
    std::uint32_t at = 8 * bytes_ - total + 1;
    for (ListingField field : order) {
        offset_[index(field)] = at;
        at += width_[index(field)];
    }
}

// Splits a record without copying: name, bits and rest point into its bytes, so they last only as
// long as those do. A false return leaves the listing partly filled.
bool StoredListing::parse(std::span<const unsigned char> record, const ListingLayout& layout) {
    std::size_t nameLength = 0;
    while (nameLength < record.size() && (record[nameLength] & 0x80)) ++nameLength;
    name = record.first(nameLength);
    if (record.size() - nameLength < layout.bytes()) return false;
    // Must be set before the first call of field, which reads from bits.
    bits = record.subspan(nameLength, layout.bytes());
    std::span<const unsigned char> after = record.subspan(nameLength + layout.bytes());
    std::uint32_t houseBytes = field(layout, ListingField::HouseBytes);
    if (after.size() < houseBytes) return false;
    houseNumber = 0;
    // The high byte comes first: bytes 01 2C give 300. With no house bytes the number stays 0.
    for (std::uint32_t i = 0; i < houseBytes; ++i) houseNumber = (houseNumber << 8) | after[i];
    rest = after.subspan(houseBytes);
    return true;
}

std::uint32_t StoredListing::field(const ListingLayout& layout, ListingField which) const {
    std::uint32_t width = layout.width(which);
    // A field without bits reads as 0; going on would shift a 64-bit value by 64, which is
    // undefined.
    if (width == 0) return 0;
    std::uint32_t offset = layout.offset(which);
    // Up to eight bytes from the field's first byte, inside the bit field.
    std::size_t first = offset / 8;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value <<= 8;
        // Bytes past the bit field count as zero, so a field near the end still lands at the top
        // of the value.
        if (first + i < bits.size()) value |= bits[first + i];
    }
    // Pushes out the bits of earlier fields that share the first byte. A 5-bit field at offset 10
    // starts in byte 1, is shifted left by 2 and then right by 59.
    value <<= offset % 8;
    return static_cast<std::uint32_t>(value >> (64 - width));
}

// Takes the parts off the front of the rest in their stored order, so each flag must match the
// record or all later parts shift. The inline texts live in this object's own buffers and the
// others in the record's bytes; both must outlive the use of the views.
bool ListingRest::split(std::span<const unsigned char> rest, DatabaseFormat format, bool streetInline,
                        bool typeInline, bool business) {
    postalCode = inlineStreet = inlineType = suffix = sicCodes = {};
    if (format == DatabaseFormat::PostalCoded) {
        if (rest.size() < 6) return false;
        postalCode = asText(rest.first(6));
        postalCode = postalCode.substr(0, std::min(postalCode.find('\0'), postalCode.size()));
        rest = rest.subspan(6);
    }
    if (streetInline && !takeInline(rest, streetBuffer_, sizeof streetBuffer_, inlineStreet)) return false;
    if (typeInline && !takeInline(rest, typeBuffer_, sizeof typeBuffer_, inlineType)) return false;
    if (business) {
        suffix = takeTerminated(rest);
        sicCodes = takeTerminated(rest);
    } else {
        // A residential rest has no end mark and no codes after it: all that is left is the
        // suffix.
        suffix = asText(rest);
    }
    return true;
}

// Each two bytes, high byte first, hold three symbols in base 40: 23016 is 14 * 1600 + 15 * 40 +
// 16, which gives "ABC". Stops at symbol 0 or when only room for the NUL is left, and returns the
// length without the NUL.
std::size_t unpackText(std::span<const unsigned char> packed, char* out, std::size_t capacity) {
    if (capacity == 0) return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < packed.size(); i += 2) {
        std::uint32_t value = std::uint32_t{packed[i]} << 8;
        // An odd last byte is taken as a high byte with a zero low byte.
        if (i + 1 < packed.size()) value |= packed[i + 1];
        // The first symbol can reach 40, as 65535 / 1600 does; symbolCharacter turns that into a
        // space.
        const std::uint32_t symbols[3] = {value / 1600, value / 40 % 40, value % 40};
        for (std::uint32_t symbol : symbols) {
            char c = symbolCharacter(symbol);
            if (c == '\0' || n + 1 >= capacity) {
                out[n] = '\0';
                return n;
            }
            out[n++] = c;
        }
    }
    out[n] = '\0';
    return n;
}

ListingCodec::ListingCodec(DatabaseFormat format, const ListingTables& tables)
    : format_(format), tables_(tables) {
    // A missing table counts as last index 0, which gives its field no bits. The widths place
    // every field, so the tables must be the ones the records were written against.
    auto last = [](StringTable* table) { return table != nullptr ? table->lastIndex() : 0; };
    if (format == DatabaseFormat::Residential) {
        layout_ = ListingLayout::residential(last(tables.addresses));
    } else {
        layout_ = ListingLayout::withTowns(last(tables.towns), last(tables.streets), last(tables.streetTypes),
                                           last(tables.publications), last(tables.employees));
    }
}

// Clears the top bit that marks name bytes, cuts a long name to leave room for a NUL, and zeroes
// the remainder so nothing of an earlier listing stays behind.
void ListingCodec::decodeName(const StoredListing& stored, ListingRecord& out) {
    std::size_t n = std::min(stored.name.size(), sizeof out.name - 1);
    for (std::size_t i = 0; i < n; ++i) out.name[i] = static_cast<char>(stored.name[i] & 0x7F);
    std::memset(out.name + n, 0, sizeof out.name - n);
}

// Writes only places 3 to 9 of the phone and its end; the area code in places 0 to 2 comes from
// decodeAddress or decodeTown. A stored 3551234 becomes 5551234.
bool ListingCodec::decodeNumber(std::uint32_t storedValue, ListingRecord& out) {
    std::uint32_t number = storedValue + kNumberBase;
    if (number > kLargestNumber) return false;
    // Seven digits written by hand: this runs for every listing a scan
    // decodes, and a formatted print costs more than the rest of the decode.
    for (int i = 9; i >= 3; --i) {
        out.phone[i] = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    out.phone[10] = '\0';
    return true;
}

// An address entry is state (2 bytes), area code (3) and a packed text of city, comma, zip (5) and
// street. "SALEM,12345MAIN ST" gives city SALEM, zip 12345 and street MAIN ST. Without a comma the
// whole text is the city, and zip and street come out empty.
bool ListingCodec::decodeAddress(std::uint32_t addressIndex, ListingRecord& out) {
    if (tables_.addresses == nullptr || addressIndex > 0x7FFFFFFFu) return false;
    std::span<const unsigned char> entry = tables_.addresses->entry(static_cast<std::int32_t>(addressIndex));
    if (entry.data() == nullptr || entry.size() < 5) return false;
    out.state[0] = static_cast<char>(entry[0]);
    out.state[1] = static_cast<char>(entry[1]);
    out.state[2] = '\0';
    std::memcpy(out.phone, entry.data() + 2, 3);
    char text[256];
    std::size_t length = unpackText(entry.subspan(5), text, sizeof text);
    std::string_view place(text, length);
    std::size_t comma = std::min(place.find(','), place.size());
    setField(out.city, place.substr(0, comma));
    std::string_view afterComma = place.substr(std::min(comma + 1, place.size()));
    setField(out.zip, afterComma.substr(0, 5));
    setField(out.street, afterComma.substr(std::min<std::size_t>(5, afterComma.size())));
    return true;
}

bool ListingCodec::decodeTown(std::uint32_t townIndex, ListingRecord& out) {
    if (!hasEntry(tables_.towns, townIndex)) return false;
    std::string_view town = entryText(tables_.towns, townIndex);
    // The town name is followed by [zip (5),] area code (3) and state (2).
    std::size_t codes = format_ == DatabaseFormat::ZipCoded ? 10 : 5;
    // Keeps the subtraction below from wrapping round on a short entry.
    if (town.size() < codes) return false;
    // The codes are cut from the end because the town name has no fixed length. In a zip-coded
    // file "SALEM12345503OR" splits into SALEM, 12345, 503 and OR.
    std::string_view tail = town.substr(town.size() - codes);
    setField(out.city, town.substr(0, town.size() - codes));
    if (format_ == DatabaseFormat::ZipCoded) {
        setField(out.zip, tail.substr(0, 5));
        tail.remove_prefix(5);
    }
    std::memcpy(out.phone, tail.data(), 3);
    setField(out.state, tail.substr(3, 2));
    return true;
}

// Index 0 means that the text is stored in the record itself, so rest must already have been split
// with the matching inline flags. Any other index must exist in its table.
bool ListingCodec::decodeStreet(std::uint32_t streetIndex, std::uint32_t typeIndex, const ListingRest& rest,
                                ListingRecord& out) {
    if ((streetIndex != 0 && !hasEntry(tables_.streets, streetIndex)) ||
        (typeIndex != 0 && !hasEntry(tables_.streetTypes, typeIndex))) {
        return false;
    }
    std::string_view name = streetIndex == 0 ? rest.inlineStreet : entryText(tables_.streets, streetIndex);
    std::string_view type = typeIndex == 0 ? rest.inlineType : entryText(tables_.streetTypes, typeIndex);
    // Room for both parts at their capped lengths and the space between them; setField then fits
    // the joined text to the field.
    char street[sizeof out.street * 2 + 2];
    std::size_t n = std::min(name.size(), sizeof out.street);
    std::copy_n(name.data(), n, street);
    // The space goes in only between two texts, so a street without a type gets no trailing blank.
    if (!name.empty() && !type.empty()) street[n++] = ' ';
    std::size_t t = std::min(type.size(), sizeof out.street);
    std::copy_n(type.data(), t, street + n);
    setField(out.street, std::string_view(street, n + t));
    return true;
}

// Unlike a street index, 0 here is an ordinary table entry; null means that the index lies outside
// the table.
const char* ListingCodec::employeeText(std::uint32_t employeeIndex) {
    if (!hasEntry(tables_.employees, employeeIndex)) return nullptr;
    return tables_.employees->get(static_cast<std::int32_t>(employeeIndex));
}

const char* ListingCodec::publicationText(std::uint32_t publicationIndex) {
    if (!hasEntry(tables_.publications, publicationIndex)) return nullptr;
    return tables_.publications->get(static_cast<std::int32_t>(publicationIndex));
}

// The name is written before the other fields are checked, so after a false return out may hold a
// mix of this listing and what it held before.
bool ListingCodec::decode(std::span<const unsigned char> record, ListingRecord& out) {
    StoredListing stored;
    if (!parse(record, stored)) return false;
    decodeName(stored, out);
    return format_ == DatabaseFormat::Residential ? decodeResidential(stored, out)
                                                  : decodeWithTowns(stored, out);
}

bool ListingCodec::decodeResidential(const StoredListing& stored, ListingRecord& out) {
    if (!decodeAddress(field(stored, ListingField::Address), out)) return false;
    if (!decodeNumber(field(stored, ListingField::Phone), out)) return false;
    out.setHouseNumber(stored.houseNumber);
    setField(out.suffix, asText(stored.rest));
    // Residential files carry none of these codes; emptying them keeps a reused record from
    // showing those of an earlier listing.
    setField(out.pubYearCode, "");
    setField(out.listingCode, "");
    setField(out.employeeCode, "");
    setField(out.sicCodes, "");
    return true;
}

bool ListingCodec::decodeWithTowns(const StoredListing& stored, ListingRecord& out) {
    const char* employee = employeeText(field(stored, ListingField::Employee));
    const char* publication = publicationText(field(stored, ListingField::Publication));
    if (employee == nullptr || publication == nullptr) return false;
    // The employee text decides the kind of listing, and must be known before the rest is split:
    // only a business listing has a terminated suffix followed by SIC codes.
    const bool residential = employee[0] == '0';
    setCode(out.employeeCode, employee);
    setField(out.listingCode, residential ? "R" : "B");
    bool digit = publication[0] >= '0' && publication[0] <= '9';
    // In a zip-coded file a publication text that does not start with a digit, an empty one
    // included, yields code 4; otherwise its first character is the code.
    setCode(out.pubYearCode, format_ == DatabaseFormat::ZipCoded && !digit ? "4" : publication);

    if (!decodeTown(field(stored, ListingField::Town), out)) return false;
    if (!decodeNumber(field(stored, ListingField::Phone), out)) return false;
    out.setHouseNumber(stored.houseNumber);

    const std::uint32_t streetIndex = field(stored, ListingField::Street);
    const std::uint32_t typeIndex = field(stored, ListingField::StreetType);
    ListingRest rest;
    // Index 0 for the street or its type tells split to expect that text inline, the same rule
    // decodeStreet uses to choose its source.
    if (!rest.split(stored.rest, format_, streetIndex == 0, typeIndex == 0, !residential)) return false;
    if (format_ == DatabaseFormat::PostalCoded) setField(out.zip, rest.postalCode);
    if (!decodeStreet(streetIndex, typeIndex, rest, out)) return false;
    setField(out.suffix, rest.suffix);
    setField(out.sicCodes, rest.sicCodes);
    return true;
}

}  // namespace vx
