// The stored listing: one record of a database's main record file.
//
//   name      one byte per character, each with its top bit set
//   bit field B bytes of unsigned fields, most significant bit first, packed
//             against the last bit; the clear bits in front end the name
//   house     0 to 3 bytes, big-endian (the count is a bit-field value)
//   rest      format 1: the address suffix. Format 3: a 6-byte postal code
//             first. Formats 2 and 3: inline street name and street type
//             where their table index is 0 (last character with its top bit
//             set), then the suffix (residential: the remaining bytes;
//             business: NUL-terminated, followed by the NUL-terminated SIC text).
//
// The bit-field widths follow from the sizes of the tables the indexes point
// into, so they are computed once when a database is opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "search/database/file_format.h"
#include "search/listing_record.h"
#include "search/tables/string_table.h"

namespace vx {

enum class ListingField : std::uint8_t {
    Address,     // format 1: index into the address table
    Town,        // formats 2 and 3 from here ...
    Street,      // 0 = the street name is stored inline
    StreetType,  // 0 = the street-type word is stored inline
    Publication,
    Employee,    // ... to here
    HouseBytes,  // number of house-number bytes, 0 to 3
    Phone,       // the 7-digit number minus kPhoneBase
    Count
};

// Length of the name at the front of a stored listing: the run of bytes with
// their top bit set.
std::size_t nameLengthOf(std::span<const unsigned char> record);

// Width of an index into a table of lastIndex + 1 entries: the significant
// bits of lastIndex (0 for a table with one entry, or none).
std::uint32_t indexWidth(std::int32_t lastIndex);

class ListingLayout {
public:
    ListingLayout() = default;
    static ListingLayout residential(std::int32_t addressLastIndex);
    static ListingLayout withTowns(std::int32_t townLastIndex, std::int32_t streetLastIndex, std::int32_t typeLastIndex,
                                   std::int32_t publicationLastIndex, std::int32_t employeeLastIndex);

    // Bytes of the bit field (B).
    std::uint32_t bytes() const { return bytes_; }
    std::uint32_t width(ListingField field) const { return width_[index(field)]; }
    // Bit offset from the first bit of the bit field.
    std::uint32_t offset(ListingField field) const { return offset_[index(field)]; }
    // Bits between the field's last bit and the end of the bit field.
    std::uint32_t shiftFromEnd(ListingField field) const { return shift_[index(field)]; }
    // The field's value bits: width ones.
    std::uint32_t mask(ListingField field) const { return mask_[index(field)]; }

private:
    static std::size_t index(ListingField field) { return static_cast<std::size_t>(field); }
    void place(std::span<const ListingField> order);

    std::uint32_t width_[static_cast<std::size_t>(ListingField::Count)] = {};
    std::uint32_t offset_[static_cast<std::size_t>(ListingField::Count)] = {};
    std::uint32_t shift_[static_cast<std::size_t>(ListingField::Count)] = {};
    std::uint32_t mask_[static_cast<std::size_t>(ListingField::Count)] = {};
    std::uint32_t bytes_ = 0;
};

// A stored listing split into its parts; the spans point into the record.
struct StoredListing {
    std::span<const unsigned char> name;  // top bits still set
    std::span<const unsigned char> bits;
    std::uint32_t houseNumber = 0;
    std::span<const unsigned char> rest;
    // The last eight bytes of the bit field (all of it when shorter) as one
    // big-endian number, kept with bits by parse: the fields packed into
    // them come out with a shift and a mask.
    std::uint64_t tailBits = 0;

    // False when the record is too short for its bit field and house number.
    bool parse(std::span<const unsigned char> record, const ListingLayout& layout);

    // Inline: a decode reads every field, and a scan reads some of them for
    // every candidate.
    std::uint32_t field(const ListingLayout& layout, ListingField which) const {
        if (bits.size() == layout.bytes() && layout.bytes() <= 8) {
            return static_cast<std::uint32_t>(tailBits >> layout.shiftFromEnd(which)) & layout.mask(which);
        }
        return fieldFromBytes(layout.width(which), layout.offset(which));
    }

private:
    std::uint32_t fieldFromBytes(std::uint32_t width, std::uint32_t offset) const;
};

// The texts of the rest of a format 2 or 3 listing. Inline texts have their
// top bits cleared into the buffers.
struct ListingRest {
    ListingRest() = default;
    ListingRest(const ListingRest&) = delete;  // the inline texts point into it
    ListingRest& operator=(const ListingRest&) = delete;

    std::string_view postalCode;  // format 3 only
    std::string_view inlineStreet;
    std::string_view inlineType;
    std::string_view suffix;
    std::string_view sicCodes;  // business listings only

    // False when a text runs past the end of the record.
    bool split(std::span<const unsigned char> rest, DatabaseFormat format, bool streetInline, bool typeInline,
               bool business);

private:
    char streetBuffer_[256];
    char typeBuffer_[256];
};

// The tables a stored listing's indexes point into. Format 1 uses only the
// address table; formats 2 and 3 use the five others.
struct ListingTables {
    StringTable* addresses = nullptr;
    StringTable* towns = nullptr;
    StringTable* streets = nullptr;
    StringTable* streetTypes = nullptr;
    StringTable* publications = nullptr;
    StringTable* employees = nullptr;
};

// The codes a format 2 or 3 listing takes from its table entries.
struct ListingCodes {
    char employee = 0;     // the employee-size code
    char publication = 0;  // the publication-year code as stored
    bool residential() const { return employee == kResidentialEmployeeCode; }
    // The listing kind a query asks for: 'R' residential, 'B' business.
    char listingKind() const { return residential() ? 'R' : 'B'; }
};

// Turns stored listings into ListingRecords. Each step is available on its
// own, so that a search can test the cheap parts of a candidate before it
// looks anything up in a table.
class ListingCodec {
public:
    ListingCodec() = default;
    // Computes the bit-field layout from the tables' sizes.
    ListingCodec(DatabaseFormat format, const ListingTables& tables);

    DatabaseFormat format() const { return format_; }
    const ListingLayout& layout() const { return layout_; }

    // A codec over the same tables that several threads may use at once
    // (see StringTable::sharedForReading); none when a table is read from
    // a file.
    std::optional<ListingCodec> sharedForReading() const;

    // The whole listing into every field from name to houseNumber; false
    // (out partly written) when the record does not decode.
    bool decode(std::span<const unsigned char> record, ListingRecord& out);

    bool parse(std::span<const unsigned char> record, StoredListing& stored) const {
        return stored.parse(record, layout_);
    }
    std::uint32_t field(const StoredListing& stored, ListingField which) const { return stored.field(layout_, which); }

    // The steps of decode.
    static void decodeName(const StoredListing& stored, ListingRecord& out);
    // The 7-digit number after the area code; false when it has more digits.
    static bool decodeNumber(std::uint32_t storedValue, ListingRecord& out);
    // Format 1: state, area code, city, zip and street from the address table.
    bool decodeAddress(std::uint32_t addressIndex, ListingRecord& out);
    // Formats 2 and 3: city, area code, state, and for format 2 the zip.
    bool decodeTown(std::uint32_t townIndex, ListingRecord& out);
    // The whole name of a town-table entry (not cut to the city field);
    // false when the entry is missing or too short.
    bool townName(std::uint32_t townIndex, std::string_view& name);
    // The street name, then one blank and the street-type word when both are
    // there; a 0 index takes the inline text.
    bool decodeStreet(std::uint32_t streetIndex, std::uint32_t typeIndex, const ListingRest& rest, ListingRecord& out);
    // Formats 2 and 3: the codes of the listing's employee-size and
    // publication entries; false when an index is not in its table.
    bool decodeCodes(const StoredListing& stored, ListingCodes& codes);
    // pubYearCode, listingCode and employeeCode as the format shows them:
    // format 1 has none; format 2 shows a publication code that is not a
    // digit as "4".
    void writeCodes(const ListingCodes& codes, ListingRecord& out) const;

private:
    // Characters of the codes behind a town-table entry's name.
    std::size_t townCodesLength() const;
    bool decodeResidential(const StoredListing& stored, ListingRecord& out);
    bool decodeWithTowns(const StoredListing& stored, ListingRecord& out);

    DatabaseFormat format_ = DatabaseFormat::Residential;
    ListingTables tables_;
    ListingLayout layout_;
};

}  // namespace vx
