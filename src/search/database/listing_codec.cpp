#include "search/database/listing_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "base/byte_reader.h"
#include "search/database/packed_text.h"

namespace vx {

namespace {

// "00" to "99" back to back.
constexpr auto kDigitPairTable = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();
constexpr const char* kDigitPairs = kDigitPairTable.data();

std::string_view asText(std::span<const unsigned char> bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// An entry's text, its bytes up to the first NUL (or all of them), from one
// call on the table. False when the table has no such entry. An entry that
// is there but does not read (a damaged record of a table on disk) gives an
// empty text.
bool lookUp(StringTable* table, std::uint32_t index, std::string_view& text) {
    if (table == nullptr || index > 0x7FFFFFFFu) return false;
    std::span<const unsigned char> bytes = table->entry(static_cast<std::int32_t>(index));
    if (bytes.data() == nullptr) {
        text = {};
        return static_cast<std::int32_t>(index) <= table->lastIndex();
    }
    text = asText(bytes);
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    return true;
}

// The table's NUL-terminated entry, or null when it has no such entry.
const char* entryOrNull(StringTable* table, std::uint32_t index) {
    if (table == nullptr || index > 0x7FFFFFFFu) return nullptr;
    return table->get(static_cast<std::int32_t>(index));
}

constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// Bytes at the front of the eight, in memory order, whose top bit is set;
// the word has at least one byte with a clear top bit.
std::size_t leadingMarkedBytes(std::uint64_t word) {
    std::uint64_t clear = ~word & kTopBits;
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(clear)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(clear)) / 8;
    }
}

// A text stored with the top bit set on its last character, cleared into
// buffer; false when no character ends it before the end of the bytes.
bool takeInline(std::span<const unsigned char>& bytes, char* buffer, std::size_t capacity, std::string_view& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = bytes[i];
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
    bytes = bytes.subspan(std::min(end + 1, bytes.size()));
    return all.substr(0, end);
}

// The last eight bytes of data, of which only the last count (at most
// eight) are wanted, as one big-endian number. With eight bytes to read
// this is one load, whatever count is.
std::uint64_t lastEightBytes(std::span<const unsigned char> data, std::size_t count) {
    std::uint64_t value = 0;
    if (data.size() < 8) {
        for (unsigned char byte : data.last(std::min(count, data.size()))) value = (value << 8) | byte;
        return value;
    }
    // Spelt out so that the compiler makes it one load and a byte swap.
    const unsigned char* p = data.data() + data.size() - 8;
    value = std::uint64_t{p[0]} << 56 | std::uint64_t{p[1]} << 48 | std::uint64_t{p[2]} << 40 |
            std::uint64_t{p[3]} << 32 | std::uint64_t{p[4]} << 24 | std::uint64_t{p[5]} << 16 |
            std::uint64_t{p[6]} << 8 | std::uint64_t{p[7]};
    if (count < 8) value &= (std::uint64_t{1} << (8 * count)) - 1;
    return value;
}

// A one-character code field.
void setCode(char (&field)[2], char code) {
    field[0] = code;
    field[1] = '\0';
}

}  // namespace

// Whole words are tested while eight bytes remain.
std::size_t nameLengthOf(std::span<const unsigned char> record) {
    std::size_t n = 0;
    while (n + 8 <= record.size()) {
        std::uint64_t word;
        std::memcpy(&word, record.data() + n, sizeof word);
        if ((word & kTopBits) != kTopBits) return n + leadingMarkedBytes(word);
        n += 8;
    }
    while (n < record.size() && (record[n] & 0x80)) ++n;
    return n;
}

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
    static constexpr std::array order{ListingField::Town,        ListingField::Street,   ListingField::StreetType,
                                      ListingField::Publication, ListingField::Employee, ListingField::HouseBytes,
                                      ListingField::Phone};
    layout.place(order);
    return layout;
}

// Packs the fields against the last bit of the field bytes, with at least
// one clear bit in front of them.
void ListingLayout::place(std::span<const ListingField> order) {
    width_[index(ListingField::HouseBytes)] = kHouseBytesWidth;
    width_[index(ListingField::Phone)] = kPhoneWidth;
    std::uint32_t total = 1;
    for (ListingField field : order) total += width_[index(field)];
    bytes_ = (total + 7) / 8;
    std::uint32_t at = 8 * bytes_ - total + 1;
    for (ListingField field : order) {
        const std::size_t i = index(field);
        offset_[i] = at;
        at += width_[i];
        shift_[i] = 8 * bytes_ - at;
        mask_[i] = static_cast<std::uint32_t>((std::uint64_t{1} << width_[i]) - 1);
    }
}

bool StoredListing::parse(std::span<const unsigned char> record, const ListingLayout& layout) {
    const std::size_t nameLength = nameLengthOf(record);
    name = record.first(nameLength);
    if (record.size() - nameLength < layout.bytes()) return false;
    bits = record.subspan(nameLength, layout.bytes());
    tailBits = lastEightBytes(record.first(nameLength + layout.bytes()), layout.bytes());
    std::span<const unsigned char> after = record.subspan(nameLength + layout.bytes());
    std::uint32_t houseBytes = field(layout, ListingField::HouseBytes);
    if (after.size() < houseBytes) return false;
    houseNumber = bigEndianAt(after, 0, houseBytes);
    rest = after.subspan(houseBytes);
    return true;
}

// A field of a bit field longer than eight bytes, or of one that parse has
// not set: only the bytes the field touches, at most five, with missing
// bytes read as zero.
std::uint32_t StoredListing::fieldFromBytes(std::uint32_t width, std::uint32_t offset) const {
    if (width == 0) return 0;
    const std::uint32_t end = offset + width;  // the bit after the field
    const std::size_t lastByte = (end - 1) / 8;
    std::uint64_t value = 0;
    for (std::size_t i = offset / 8; i <= lastByte; ++i) {
        value = (value << 8) | (i < bits.size() ? bits[i] : 0u);
    }
    value >>= 8 * (lastByte + 1) - end;
    return static_cast<std::uint32_t>(value & ((std::uint64_t{1} << width) - 1));
}

bool ListingRest::split(std::span<const unsigned char> rest, DatabaseFormat format, bool streetInline, bool typeInline,
                        bool business) {
    postalCode = inlineStreet = inlineType = suffix = sicCodes = {};
    if (format == DatabaseFormat::PostalCoded) {
        if (rest.size() < kPostalCodeLength) return false;
        postalCode = asText(rest.first(kPostalCodeLength));
        postalCode = postalCode.substr(0, std::min(postalCode.find('\0'), postalCode.size()));
        rest = rest.subspan(kPostalCodeLength);
    }
    if (streetInline && !takeInline(rest, streetBuffer_, sizeof streetBuffer_, inlineStreet)) return false;
    if (typeInline && !takeInline(rest, typeBuffer_, sizeof typeBuffer_, inlineType)) return false;
    if (business) {
        suffix = takeTerminated(rest);
        sicCodes = takeTerminated(rest);
    } else {
        suffix = asText(rest);
    }
    return true;
}

ListingCodec::ListingCodec(DatabaseFormat format, const ListingTables& tables) : format_(format), tables_(tables) {
    auto last = [](StringTable* table) { return table != nullptr ? table->lastIndex() : 0; };
    if (format == DatabaseFormat::Residential) {
        layout_ = ListingLayout::residential(last(tables.addresses));
    } else {
        layout_ = ListingLayout::withTowns(last(tables.towns), last(tables.streets), last(tables.streetTypes),
                                           last(tables.publications), last(tables.employees));
    }
}

std::optional<ListingCodec> ListingCodec::sharedForReading() const {
    ListingCodec shared = *this;
    for (StringTable** table : {&shared.tables_.addresses, &shared.tables_.towns, &shared.tables_.streets,
                                &shared.tables_.streetTypes, &shared.tables_.publications, &shared.tables_.employees}) {
        if (*table == nullptr) continue;
        *table = (*table)->sharedForReading();
        if (*table == nullptr) return std::nullopt;
    }
    return shared;
}

void ListingCodec::decodeName(const StoredListing& stored, ListingRecord& out) {
    // Copied whole, then the top bits cleared over the fixed-size field: the
    // padding is zero either way, and fixed sizes let the compiler use wide
    // stores instead of a loop per character.
    std::size_t n = std::min(stored.name.size(), sizeof out.name - 1);
    std::memset(out.name, 0, sizeof out.name);
    if (n != 0) std::memcpy(out.name, stored.name.data(), n);
    for (char& c : out.name) c = static_cast<char>(c & 0x7F);
}

bool ListingCodec::decodeNumber(std::uint32_t storedValue, ListingRecord& out) {
    std::uint32_t number = storedValue + kPhoneBase;
    if (number > kLargestPhone) return false;
    // Seven digits written by hand, two at a time: this runs for every
    // listing a scan decodes, and a formatted print costs more than the rest
    // of the decode.
    for (int i = 8; i >= 4; i -= 2) {
        std::memcpy(out.phone + i, kDigitPairs + 2 * (number % 100), 2);
        number /= 100;
    }
    out.phone[3] = static_cast<char>('0' + number);
    out.phone[10] = '\0';
    return true;
}

bool ListingCodec::decodeAddress(std::uint32_t addressIndex, ListingRecord& out) {
    if (tables_.addresses == nullptr || addressIndex > 0x7FFFFFFFu) return false;
    std::span<const unsigned char> entry = tables_.addresses->entry(static_cast<std::int32_t>(addressIndex));
    // State and area code, then the packed text.
    constexpr std::size_t kCodes = kStateLength + kAreaCodeLength;
    if (entry.data() == nullptr || entry.size() < kCodes) return false;
    out.state[0] = static_cast<char>(entry[0]);
    out.state[1] = static_cast<char>(entry[1]);
    out.state[2] = '\0';
    std::memcpy(out.phone, entry.data() + kStateLength, kAreaCodeLength);
    char text[256];
    std::size_t length = unpackText(entry.subspan(kCodes), text, sizeof text);
    std::string_view place(text, length);
    std::size_t comma = std::min(place.find(','), place.size());
    setField(out.city, place.substr(0, comma));
    std::string_view afterComma = place.substr(std::min(comma + 1, place.size()));
    setField(out.zip, afterComma.substr(0, kZipLength));
    setField(out.street, afterComma.substr(std::min(kZipLength, afterComma.size())));
    return true;
}

std::size_t ListingCodec::townCodesLength() const {
    // The town name is followed by [zip,] area code and state.
    return (format_ == DatabaseFormat::ZipCoded ? kZipLength : 0) + kAreaCodeLength + kStateLength;
}

bool ListingCodec::townName(std::uint32_t townIndex, std::string_view& name) {
    std::string_view town;
    if (!lookUp(tables_.towns, townIndex, town)) return false;
    const std::size_t codes = townCodesLength();
    if (town.size() < codes) return false;
    name = town.substr(0, town.size() - codes);
    return true;
}

bool ListingCodec::decodeTown(std::uint32_t townIndex, ListingRecord& out) {
    std::string_view town;
    if (!lookUp(tables_.towns, townIndex, town)) return false;
    const std::size_t codes = townCodesLength();
    if (town.size() < codes) return false;
    std::string_view tail = town.substr(town.size() - codes);
    setField(out.city, town.substr(0, town.size() - codes));
    if (format_ == DatabaseFormat::ZipCoded) {
        setField(out.zip, tail.substr(0, kZipLength));
        tail.remove_prefix(kZipLength);
    }
    std::memcpy(out.phone, tail.data(), kAreaCodeLength);
    setField(out.state, tail.substr(kAreaCodeLength, kStateLength));
    return true;
}

bool ListingCodec::decodeStreet(std::uint32_t streetIndex, std::uint32_t typeIndex, const ListingRest& rest,
                                ListingRecord& out) {
    std::string_view name = rest.inlineStreet;
    std::string_view type = rest.inlineType;
    if (streetIndex != 0 && !lookUp(tables_.streets, streetIndex, name)) return false;
    if (typeIndex != 0 && !lookUp(tables_.streetTypes, typeIndex, type)) return false;
    // Joined straight into the field and cut to it: a name that fills the
    // field leaves no room for the blank or the type.
    constexpr std::size_t kRoom = sizeof out.street - 1;
    std::memset(out.street, 0, sizeof out.street);
    std::size_t n = std::min(name.size(), kRoom);
    if (n != 0) std::memcpy(out.street, name.data(), n);
    if (!name.empty() && !type.empty() && n < kRoom) out.street[n++] = ' ';
    std::size_t t = std::min(type.size(), kRoom - n);
    if (t != 0) std::memcpy(out.street + n, type.data(), t);
    return true;
}

bool ListingCodec::decodeCodes(const StoredListing& stored, ListingCodes& codes) {
    const char* employee = entryOrNull(tables_.employees, field(stored, ListingField::Employee));
    const char* publication = entryOrNull(tables_.publications, field(stored, ListingField::Publication));
    if (employee == nullptr || publication == nullptr) return false;
    codes.employee = employee[0];
    codes.publication = publication[0];
    return true;
}

void ListingCodec::writeCodes(const ListingCodes& codes, ListingRecord& out) const {
    if (format_ == DatabaseFormat::Residential) {
        setField(out.pubYearCode, "");
        setField(out.listingCode, "");
        setField(out.employeeCode, "");
        return;
    }
    const bool digit = codes.publication >= '0' && codes.publication <= '9';
    const char year = format_ == DatabaseFormat::ZipCoded && !digit ? '4' : codes.publication;
    setCode(out.pubYearCode, year);
    setCode(out.listingCode, codes.listingKind());
    setCode(out.employeeCode, codes.employee);
}

bool ListingCodec::decode(std::span<const unsigned char> record, ListingRecord& out) {
    StoredListing stored;
    if (!parse(record, stored)) return false;
    decodeName(stored, out);
    return format_ == DatabaseFormat::Residential ? decodeResidential(stored, out) : decodeWithTowns(stored, out);
}

bool ListingCodec::decodeResidential(const StoredListing& stored, ListingRecord& out) {
    if (!decodeAddress(field(stored, ListingField::Address), out)) return false;
    if (!decodeNumber(field(stored, ListingField::Phone), out)) return false;
    out.setHouseNumber(stored.houseNumber);
    setField(out.suffix, asText(stored.rest));
    writeCodes(ListingCodes{}, out);
    setField(out.sicCodes, "");
    return true;
}

bool ListingCodec::decodeWithTowns(const StoredListing& stored, ListingRecord& out) {
    ListingCodes codes;
    if (!decodeCodes(stored, codes)) return false;
    writeCodes(codes, out);

    if (!decodeTown(field(stored, ListingField::Town), out)) return false;
    if (!decodeNumber(field(stored, ListingField::Phone), out)) return false;
    out.setHouseNumber(stored.houseNumber);

    const std::uint32_t streetIndex = field(stored, ListingField::Street);
    const std::uint32_t typeIndex = field(stored, ListingField::StreetType);
    ListingRest rest;
    if (!rest.split(stored.rest, format_, streetIndex == 0, typeIndex == 0, !codes.residential())) return false;
    if (format_ == DatabaseFormat::PostalCoded) setField(out.zip, rest.postalCode);
    if (!decodeStreet(streetIndex, typeIndex, rest, out)) return false;
    setField(out.suffix, rest.suffix);
    setField(out.sicCodes, rest.sicCodes);
    return true;
}

}  // namespace vx
