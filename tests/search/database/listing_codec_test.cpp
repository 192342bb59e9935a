/*
 * Tests the stored form of a listing, from the bit layout up to whole decoded records. Small
 * writers build the input: storeListing joins name, bit field, house number and rest, and packText
 * packs address text. ListingLayout derives widths and offsets from the last index of the tables,
 * StoredListing::parse splits the bytes accordingly, and ListingCodec turns the indexes into text
 * through tables that FixedTable serves from memory. A record must be written with the layout it
 * is read with, so the tests of whole listings take the layout from the codec itself.
 */
#include "search/database/listing_codec.h"
#include "search/database/packed_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vx {
namespace {

using Bytes = std::vector<unsigned char>;

// A table of fixed entries, held in the test.
class FixedTable : public StringTable {
public:
    explicit FixedTable(std::vector<std::string> entries) : entries_(std::move(entries)) {}
    std::int32_t find(std::string_view, std::int32_t& first, std::int32_t& last) override {
        first = last = -1;
        return -1;
    }
    const char* get(std::int32_t i) override { return valid(i) ? entries_[i].c_str() : nullptr; }
    // The span covers the stored bytes exactly, including a NUL that withNul added. Packed address
    // entries can hold zero bytes, so their length has to come from here and not from a search for
    // a terminator.
    std::span<const unsigned char> entry(std::int32_t i) override {
        if (!valid(i)) return {};
        return {reinterpret_cast<const unsigned char*>(entries_[i].data()), entries_[i].size()};
    }
    // An empty table gives -1, the value that indexWidth turns into a width of 0.
    std::int32_t lastIndex() const override { return static_cast<std::int32_t>(entries_.size()) - 1; }

private:
    bool valid(std::int32_t i) const { return i >= 0 && i < static_cast<std::int32_t>(entries_.size()); }
    std::vector<std::string> entries_;
};

// The NUL counts in size(), so entry() hands it out as part of the entry, unlike the terminator
// that c_str() supplies.
std::string withNul(std::string text) { return text.push_back('\0'), text; }

// Writes a stored listing the way the database writer lays it out.
Bytes storeListing(const ListingLayout& layout, std::string_view name, std::map<ListingField, std::uint32_t> fields,
                   std::uint32_t houseNumber, std::uint32_t houseBytes, const Bytes& rest) {
    Bytes out;
    // A set high bit marks a byte of the name: 'A' (0x41) is stored as 0xC1. The bit field after
    // it begins with a clear bit, and that is where the name ends.
    for (char c : name) out.push_back(static_cast<unsigned char>(c | 0x80));
    // Replaces any value the caller gave, so the count in the bit field agrees with the bytes
    // written below. The map is a copy, so the caller's fields stay as they were.
    fields[ListingField::HouseBytes] = houseBytes;
    Bytes bits(layout.bytes(), 0);
    for (auto [field, value] : fields) {
        for (std::uint32_t b = 0; b < layout.width(field); ++b) {
            // Bits go in from the most significant one down. A field of width 0 writes nothing,
            // and a field missing from the map stays 0 because the bytes start out as zeros.
            if ((value >> (layout.width(field) - 1 - b)) & 1) {
                std::uint32_t at = layout.offset(field) + b;
                // Bit 0 is the top bit of the first byte: position 15 is byte 1 with mask 0x80 >>
                // 7, which is 0x01.
                bits[at / 8] |= static_cast<unsigned char>(0x80 >> (at % 8));
            }
        }
    }
    out.insert(out.end(), bits.begin(), bits.end());
    // The house number is stored with its high byte first: 4660 is 0x1234 and becomes 0x12, 0x34.
    // With houseBytes 0 nothing is written.
    for (std::uint32_t i = houseBytes; i > 0; --i)
        out.push_back(static_cast<unsigned char>(houseNumber >> (8 * (i - 1))));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// Inline text has no length or NUL; the high bit on its last character ends it, so "ELM" becomes
// 45 4C CD. The text must not be empty, since back() needs a last byte.
Bytes inlineText(std::string_view text) {
    Bytes out(text.begin(), text.end());
    out.back() |= 0x80;
    return out;
}

// Leaves the high bits as given, which suits text whose end is found some other way, and also
// serves to build an inline text that lacks its end mark.
Bytes plain(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Packs a text in the 40 symbols of the address table (the test's own writer).
Bytes packText(std::string_view text, bool keepFinalZeros = true) {
    // Symbol 0 ends the text, and a character without a symbol of its own, lower case included,
    // becomes the blank, symbol 1.
    auto symbol = [](char c) -> std::uint32_t {
        if (c == '\0') return 0;
        if (c == ',') return 2;
        if (c == '-') return 3;
        if (c >= '0' && c <= '9') return 4 + (c - '0');
        if (c >= 'A' && c <= 'Z') return 14 + (c - 'A');
        return 1;
    };
    // At least one NUL is added before padding to a multiple of three, so "AB" fills one group
    // while "ABC" needs a second group of zeros.
    std::string all(text);
    all.push_back('\0');
    while (all.size() % 3 != 0) all.push_back('\0');
    Bytes out;
    for (std::size_t i = 0; i < all.size(); i += 3) {
        // Three base-40 digits fit in 16 bits, since the largest value is 63999. "ABC" has the
        // symbols 14, 15 and 16, which give 22400 + 600 + 16 = 23016, stored as 59 E8.
        std::uint32_t v = symbol(all[i]) * 1600 + symbol(all[i + 1]) * 40 + symbol(all[i + 2]);
        out.push_back(static_cast<unsigned char>(v >> 8));
        out.push_back(static_cast<unsigned char>(v));
    }
    while (!keepFinalZeros && !out.empty() && out.back() == 0) out.pop_back();
    // Without keepFinalZeros the zero bytes at the end have been dropped, so "ABC" is left as two
    // bytes with no NUL symbol, and the reader must stop at the end of the input.
    return out;
}

TEST(ListingLayout, IndexWidthsFollowTheTableSizes) {
    struct Case {
        std::int32_t entries;
        std::uint32_t width;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {256, 8}, {257, 9}, {1 << 20, 20}};
    // indexWidth takes the last index, not the count. 257 entries end at 256, which needs 9 bits,
    // while one entry or none needs no bits at all.
    for (const Case& c : cases) EXPECT_EQ(indexWidth(c.entries - 1), c.width) << c.entries;
}

TEST(ListingLayout, FieldsArePackedAgainstTheLastBit) {
    // Format 1 with 257 addresses: 9 + 2 + 23 = 34 bits and the clear bit.
    ListingLayout one = ListingLayout::residential(256);
    EXPECT_EQ(one.bytes(), 5u);
    // The 35 bits are rounded up to 40, which puts five padding bits in front. The clear bit
    // follows at position 5, so the address starts at 6.
    EXPECT_EQ(one.offset(ListingField::Address), 40u - 35 + 1);
    EXPECT_EQ(one.offset(ListingField::HouseBytes), 6u + 9);
    EXPECT_EQ(one.offset(ListingField::Phone) + 23, 40u);

    // 1, 2, 256, 257 and 1 entries: 0 + 1 + 8 + 9 + 0 + 2 + 23 = 43 bits.
    ListingLayout two = ListingLayout::withTowns(0, 1, 255, 256, 0);
    EXPECT_EQ(two.bytes(), 6u);
    EXPECT_EQ(two.width(ListingField::Town), 0u);
    EXPECT_EQ(two.width(ListingField::Street), 1u);
    EXPECT_EQ(two.width(ListingField::StreetType), 8u);
    EXPECT_EQ(two.width(ListingField::Publication), 9u);
    EXPECT_EQ(two.width(ListingField::Employee), 0u);
    // 43 bits and the clear bit make 44, rounded up to 48. Town has width 0, so Street is the
    // first field with bits of its own, at 5.
    EXPECT_EQ(two.offset(ListingField::Street), 48u - 44 + 1);
    EXPECT_EQ(two.offset(ListingField::Phone) + 23, 48u);

    // 32 bits in all (31 of fields): the first field starts at bit 1.
    ListingLayout full = ListingLayout::residential(63);
    EXPECT_EQ(full.bytes(), 4u);
    EXPECT_EQ(full.offset(ListingField::Address), 1u);
}

TEST(StoredListing, FieldValuesAndHouseNumbers) {
    // The widths are 9, 1, 8, 0 and 4, with 2 + 23 more for the house byte count and the phone.
    // With the clear bit that is 48 bits, so the six bytes have no padding.
    ListingLayout layout = ListingLayout::withTowns(256, 1, 255, 0, 9);
    // House numbers include the largest for one, two and three bytes. The last phone, 0x7FFFFF,
    // fills its 23 bits although it is above 7999999: parse returns the raw value, and
    // decodeNumber is what checks the range.
    struct Case {
        std::uint32_t house;
        std::uint32_t houseBytes;
        std::uint32_t phone;
    } cases[] = {{0, 0, 0},
                 {7, 1, 1},
                 {255, 1, 7999999},
                 {4660, 2, 123456},
                 {0xFFFF, 2, 4000000},
                 {735703, 3, 42},
                 {0xFFFFFF, 3, 0x7FFFFF}};
    for (const Case& c : cases) {
        std::map<ListingField, std::uint32_t> fields{{ListingField::Town, 256},
                                                     {ListingField::Street, 1},
                                                     {ListingField::StreetType, 200},
                                                     {ListingField::Employee, 9},
                                                     {ListingField::Phone, c.phone}};
        Bytes record = storeListing(layout, "ACME", fields, c.house, c.houseBytes, plain("REST"));
        StoredListing stored;
        ASSERT_TRUE(stored.parse(record, layout));
        EXPECT_EQ(stored.name.size(), 4u);
        EXPECT_EQ(stored.houseNumber, c.house);
        EXPECT_EQ(stored.field(layout, ListingField::HouseBytes), c.houseBytes);
        EXPECT_EQ(stored.field(layout, ListingField::Phone), c.phone);
        EXPECT_EQ(stored.field(layout, ListingField::Town), 256u);
        EXPECT_EQ(stored.field(layout, ListingField::StreetType), 200u);
        EXPECT_EQ(stored.field(layout, ListingField::Employee), 9u);
        EXPECT_EQ(stored.field(layout, ListingField::Publication), 0u);  // width 0
        // The rest (suffix, postal code or inline text) starts right after the house bytes.
        EXPECT_EQ(Bytes(stored.rest.begin(), stored.rest.end()), plain("REST"));

        // Cut inside the bit field or the house number: the record does not parse.
        for (std::size_t cut = record.size() - 4; cut-- > 4;) {
            // The cuts run from one byte short of the rest down to the four bytes of the name. A
            // cut inside the rest is left out, as the rest has no fixed length at this level.
            ASSERT_FALSE(stored.parse(std::span<const unsigned char>(record).first(cut), layout)) << cut;
        }
    }
}

// Names are scanned eight bytes at a time: lengths around the word size,
// a name running to the end of the record, and names longer than the field.
TEST(StoredListing, NamesOfLengthsAroundAWord) {
    ListingLayout layout = ListingLayout::withTowns(3, 3, 3, 3, 3);
    for (std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 30, 31, 32, 33, 47}) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i) name.push_back(static_cast<char>('A' + i % 26));
        // With no house bytes the single "R" directly follows the bit field, so a name length that
        // is off by one would also spoil the phone read below.
        Bytes record = storeListing(layout, name, {{ListingField::Phone, 5}}, 0, 0, plain("R"));
        StoredListing stored;
        ASSERT_TRUE(stored.parse(record, layout)) << length;
        EXPECT_EQ(stored.name.size(), length);
        EXPECT_EQ(stored.field(layout, ListingField::Phone), 5u) << length;
        ListingRecord r;
        // The junk shows whether decodeName clears the field behind a short name; the comparison
        // below takes in the whole field and not just the text up to the NUL.
        std::memset(&r, 0x55, sizeof r);
        ListingCodec::decodeName(stored, r);
        // Cut to 31 characters, the rest of the field zero.
        std::string expected = name.substr(0, 31);
        expected.resize(sizeof r.name, '\0');
        EXPECT_EQ(std::string(r.name, sizeof r.name), expected) << length;

        // Nothing but the name: no bit field follows.
        Bytes onlyName(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
        // Without a bit field parse fails, yet the name keeps its length. For length 0 the record
        // is empty.
        EXPECT_FALSE(stored.parse(onlyName, layout)) << length;
        EXPECT_EQ(stored.name.size(), length);
    }
}

// Bit fields longer than eight bytes: the fields near the end and those
// further in, including ones that straddle the eighth byte from the end.
TEST(StoredListing, FieldsOfAWideBitField) {
    // Five 31-bit indexes, 2 + 23 bits and the clear bit: 181 bits, 23 bytes.
    const std::int32_t large = 0x7FFFFFFF;
    // The last index 0x7FFFFFFF is the largest a signed 32-bit value holds and gives the widest
    // index, 31 bits. 181 bits round up to 184, so three padding bits come before the clear bit.
    ListingLayout layout = ListingLayout::withTowns(large, large, large, large, large);
    ASSERT_EQ(layout.bytes(), 23u);
    struct Case {
        std::uint32_t town, street, type, publication, employee, phone;
    } cases[] = {
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFF},
        {1, 0x40000000, 0x2AAAAAAA, 0x55555555, 0x12345678, 7999999},
        {0x7FFFFFFE, 0, 1, 0, 0x40000001, 0},
    };
    for (const Case& c : cases) {
        std::map<ListingField, std::uint32_t> fields{
            {ListingField::Town, c.town},         {ListingField::Street, c.street},
            {ListingField::StreetType, c.type},   {ListingField::Publication, c.publication},
            {ListingField::Employee, c.employee}, {ListingField::Phone, c.phone}};
        Bytes record = storeListing(layout, "WIDE", fields, 0x0102, 2, plain("R"));
        StoredListing stored;
        ASSERT_TRUE(stored.parse(record, layout));
        for (auto [field, value] : fields) {
            EXPECT_EQ(stored.field(layout, field), value) << static_cast<int>(field);
        }
        // Checked apart from the loop, because storeListing sets this field in its own copy of the
        // map.
        EXPECT_EQ(stored.field(layout, ListingField::HouseBytes), 2u);
        EXPECT_EQ(stored.houseNumber, 0x0102u);
    }
}

TEST(ListingCodec, NumbersAreStoredMinusTwoMillion) {
    struct Case {
        std::uint32_t stored;
        const char* phone;  // with area code 212
    } cases[] = {{0, "2122000000"}, {1234567, "2123234567"}, {7999999, "2129999999"}, {5090909, "2127090909"}};
    for (const Case& c : cases) {
        ListingRecord r;
        r.clear();
        // Copies three digits without a NUL and relies on clear() for the zeros behind them.
        // decodeNumber adds its seven digits after the area code: 1234567 + 2000000 gives 3234567.
        std::memcpy(r.phone, "212", 3);
        ASSERT_TRUE(ListingCodec::decodeNumber(c.stored, r));
        EXPECT_STREQ(r.phone, c.phone);
    }
    ListingRecord r;
    r.clear();
    // 7999999 is the largest stored number that works; one more makes 10000000.
    EXPECT_FALSE(ListingCodec::decodeNumber(8000000, r));  // eight digits do not fit
}

TEST(UnpackText, FortySymbols) {
    struct Case {
        std::string text;
        bool keepFinalZeros;
    } cases[] = {
        {"AB", true},   {"ABC", true},   {"ABCDEF", true},  // multiples of three still end in a NUL symbol
        {"ABC", false}, {"ABCD", false}, {"NEW YORK,10001MAIN-ST", true},
        {"", true},     {"X9,-", false},
    };
    for (const Case& c : cases) {
        Bytes packed = packText(c.text, c.keepFinalZeros);
        char out[64];
        // The result counts the characters without the NUL, so it is also the index at which the
        // NUL must stand.
        std::size_t n = unpackText(packed, out, sizeof out);
        EXPECT_EQ(std::string(out, n), c.text);
        EXPECT_EQ(out[n], '\0');
    }
    char small[4];
    Bytes packed = packText("ABCDEFG");
    // Four bytes hold three characters and the NUL. The result is the length written, not the
    // length of the full text.
    EXPECT_EQ(unpackText(packed, small, sizeof small), 3u);
    EXPECT_STREQ(small, "ABC");
    // Characters outside the symbols pack as blanks.
    Bytes odd = packText("a.b");
    char out[8];
    unpackText(odd, out, sizeof out);
    EXPECT_STREQ(out, "   ");
}

// The tables of a small database with towns. A town entry runs name, five-digit zip, area code and
// state without separators, so the codes are found by counting back from the end:
// "BRISTOL04433207ME" holds 04433, 207 and ME. Entry 0 of the streets and types is empty, as index
// 0 means that the text stands inline in the listing.
struct TownTables {
    FixedTable towns{{withNul("BRISTOL04433207ME"), withNul("QUINCY05537802VT"), withNul("SALEM01970978MA")}};
    FixedTable streets{{withNul(""), withNul("MAIN"), withNul("OAK HILL")}};
    FixedTable types{{withNul(""), withNul("AVE"), withNul("BLVD")}};
    FixedTable publications{{withNul("5"), withNul("X")}};
    FixedTable employees{{withNul("0"), withNul("2"), withNul("9")}};
    // Hands out pointers to this struct's own members, so the struct must outlive a codec built
    // from them.
    ListingTables tables() {
        ListingTables t;
        t.towns = &towns;
        t.streets = &streets;
        t.streetTypes = &types;
        t.publications = &publications;
        t.employees = &employees;
        return t;
    }
};

TEST(ListingCodec, StreetsJoinNameAndType) {
    TownTables t;
    ListingCodec codec(DatabaseFormat::ZipCoded, t.tables());
    struct Case {
        std::uint32_t street;
        std::uint32_t type;
        Bytes inlineTexts;
        const char* expected;
    } cases[] = {
        {1, 1, {}, "MAIN AVE"},
        {2, 2, {}, "OAK HILL BLVD"},
        {0, 1, inlineText("ELM"), "ELM AVE"},
        {1, 0, inlineText("WAY"), "MAIN WAY"},
        {0, 0, inlineText("BROADWAY") + inlineText("X"), "BROADWAY X"},
        // Longer than the field: cut to 31 characters, NUL at the end.
        {0, 0, inlineText(std::string(28, 'S')) + inlineText("BLVD"), "SSSSSSSSSSSSSSSSSSSSSSSSSSSS BL"},
        // A name that fills the field leaves no room for the blank; one a
        // character shorter keeps the blank and drops the type.
        {0, 1, inlineText(std::string(31, 'N')), "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},
        {0, 1, inlineText(std::string(30, 'N')), "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN "},
        {0, 0, inlineText(std::string(40, 'N')) + inlineText("ST"), "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},
    };
    for (const Case& c : cases) {
        ListingRest rest;
        // Index 0 tells split that this part stands inline, street name before type. decodeStreet
        // then takes the missing part from rest, so the split has to come first and be given the
        // same indexes.
        ASSERT_TRUE(rest.split(c.inlineTexts, DatabaseFormat::ZipCoded, c.street == 0, c.type == 0, false));
        ListingRecord r;
        r.clear();
        ASSERT_TRUE(codec.decodeStreet(c.street, c.type, rest, r));
        EXPECT_STREQ(r.street, c.expected);
    }
    // An empty table text on one side: no blank.
    FixedTable emptyTypes{{withNul(""), withNul("")}};
    // Entry 1 is empty here as well. Index 1 is not 0, so nothing is read inline and the type is
    // simply empty text.
    ListingTables tables = t.tables();
    tables.streetTypes = &emptyTypes;
    ListingCodec noTypes(DatabaseFormat::ZipCoded, tables);
    ListingRest none;
    ASSERT_TRUE(none.split({}, DatabaseFormat::ZipCoded, false, false, false));
    ListingRecord r;
    r.clear();
    ASSERT_TRUE(noTypes.decodeStreet(1, 1, none, r));
    EXPECT_STREQ(r.street, "MAIN");
    FixedTable emptyStreets{{withNul(""), withNul("")}};
    tables = t.tables();
    tables.streets = &emptyStreets;
    ListingCodec noNames(DatabaseFormat::ZipCoded, tables);
    // With the name empty, the type comes without a leading blank.
    ASSERT_TRUE(noNames.decodeStreet(1, 2, none, r));
    EXPECT_STREQ(r.street, "BLVD");
    // An index past the table does not decode.
    EXPECT_FALSE(codec.decodeStreet(3, 1, none, r));
}

TEST(ListingCodec, DecodesWholeListingsOfEachKind) {
    TownTables t;
    // The employee index picks the kind: entry 0 is "0" and makes the listing residential, the
    // others make it a business. The two business cases carry suffix and SIC codes, each ended by
    // a NUL, while a residential rest is the suffix up to the end of the record. Postal listings
    // put six characters of postal code in front of the suffix.
    struct Case {
        const char* what;
        DatabaseFormat format;
        std::uint32_t publication;
        std::uint32_t employee;
        Bytes rest;
        const char* zip;
        const char* pub;
        const char* listing;
        const char* suffix;
        const char* sic;
    } cases[] = {
        {"business", DatabaseFormat::ZipCoded, 0, 1, plain("STE 4") + Bytes{0} + plain("5812 5813") + Bytes{0}, "04433",
         "5", "B", "STE 4", "5812 5813"},
        {"residential", DatabaseFormat::ZipCoded, 0, 0, plain("APT 2"), "04433", "5", "R", "APT 2", ""},
        {"publication code not a digit", DatabaseFormat::ZipCoded, 1, 2, Bytes{0, 0}, "04433", "4", "B", "", ""},
        {"postal code", DatabaseFormat::PostalCoded, 1, 0, plain("K1A0B1") + plain("REAR"), "K1A0B1", "X", "R", "REAR",
         ""},
    };
    for (const Case& c : cases) {
        FixedTable postalTowns{{withNul("BRISTOL207ME"), withNul("OTTAWA613ON"), withNul("HULL819QC")}};
        ListingTables tables = t.tables();
        // Postal town entries carry no zip, since the code is in the listing itself. There are
        // three entries here too, so the town index keeps its width of two bits.
        if (c.format == DatabaseFormat::PostalCoded) tables.towns = &postalTowns;
        ListingCodec codec(c.format, tables);
        std::map<ListingField, std::uint32_t> fields{{ListingField::Town, 0},
                                                     {ListingField::Street, 1},
                                                     {ListingField::StreetType, 2},
                                                     {ListingField::Publication, c.publication},
                                                     {ListingField::Employee, c.employee},
                                                     {ListingField::Phone, 5100887}};
        Bytes record = storeListing(codec.layout(), "A-1 AUTO", fields, 6713, 2, c.rest);
        ListingRecord r;
        std::memset(&r, 0x55, sizeof r);
        ASSERT_TRUE(codec.decode(record, r)) << c.what;
        EXPECT_STREQ(r.name, "A-1 AUTO") << c.what;
        EXPECT_STREQ(r.city, "BRISTOL") << c.what;
        EXPECT_STREQ(r.state, "ME") << c.what;
        EXPECT_STREQ(r.zip, c.zip) << c.what;
        // 207 comes from the town entry, and 5100887 + 2000000 gives the other seven digits.
        EXPECT_STREQ(r.phone, "2077100887") << c.what;
        EXPECT_STREQ(r.street, "MAIN BLVD") << c.what;
        EXPECT_EQ(r.houseNumber(), 6713u) << c.what;
        EXPECT_STREQ(r.suffix, c.suffix) << c.what;
        EXPECT_STREQ(r.pubYearCode, c.pub) << c.what;
        EXPECT_STREQ(r.listingCode, c.listing) << c.what;
        EXPECT_STREQ(r.sicCodes, c.sic) << c.what;
    }
}

// The code rules every format's search and decode share.
TEST(ListingCodec, CodesAsEachFormatShowsThem) {
    // ListingCodes holds the employee code first and the publication code second. Residential
    // shows neither, ZipCoded replaces a publication code that is no digit by '4', and PostalCoded
    // shows it unchanged.
    struct Case {
        DatabaseFormat format;
        ListingCodes codes;
        const char* pub;
        const char* listing;
        const char* employee;
    } cases[] = {
        {DatabaseFormat::Residential, {'5', '3'}, "", "", ""},
        {DatabaseFormat::ZipCoded, {'0', '3'}, "3", "R", "0"},
        {DatabaseFormat::ZipCoded, {'5', 'X'}, "4", "B", "5"},
        {DatabaseFormat::PostalCoded, {'5', 'X'}, "X", "B", "5"},
        {DatabaseFormat::PostalCoded, {'0', '7'}, "7", "R", "0"},
    };
    for (const Case& c : cases) {
        ListingRecord r;
        std::memset(&r, 0x55, sizeof r);
        // writeCodes depends on the format alone in these cases, so a codec without tables will
        // do. The junk in the record shows that even empty codes are written.
        ListingCodec(c.format, ListingTables{}).writeCodes(c.codes, r);
        SCOPED_TRACE(static_cast<int>(c.format));
        EXPECT_STREQ(r.pubYearCode, c.pub);
        EXPECT_STREQ(r.listingCode, c.listing);
        EXPECT_STREQ(r.employeeCode, c.employee);
        // The kind follows from the employee code whatever the format, even for Residential, where
        // the record shows no listing code.
        EXPECT_EQ(c.codes.listingKind(), c.codes.employee == '0' ? 'R' : 'B');
    }
}

TEST(ListingCodec, DecodesResidentialAddresses) {
    // An address entry is state, area code and then packed text, without withNul. Both texts end
    // in a group of zero bytes, so the string is built with an explicit length; without it the
    // copy would stop at the first zero byte.
    FixedTable addresses{{"NY212" + std::string(reinterpret_cast<const char*>(packText("NEW YORK,10001MAIN ST").data()),
                                                packText("NEW YORK,10001MAIN ST").size()),
                          "PA412" + std::string(reinterpret_cast<const char*>(packText("DAYTON,19888").data()),
                                                packText("DAYTON,19888").size())}};
    ListingTables tables;
    tables.addresses = &addresses;
    ListingCodec codec(DatabaseFormat::Residential, tables);
    // Two addresses have the last index 1, which takes one bit.
    EXPECT_EQ(codec.layout().width(ListingField::Address), 1u);
    struct Case {
        std::uint32_t address;
        const char* city;
        const char* state;
        // The unpacked text gives the city up to the comma, five characters of zip, and the street
        // in what is left, which is empty for DAYTON.
        const char* zip;
        const char* street;
        const char* phone;
    } cases[] = {{0, "NEW YORK", "NY", "10001", "MAIN ST", "2125551234"},
                 {1, "DAYTON", "PA", "19888", "", "4125551234"}};
    for (const Case& c : cases) {
        Bytes record =
            storeListing(codec.layout(), "ALEXANDER ANN",
                         {{ListingField::Address, c.address}, {ListingField::Phone, 3551234}}, 0, 0, plain("REAR"));
        ListingRecord r;
        std::memset(&r, 0x55, sizeof r);
        ASSERT_TRUE(codec.decode(record, r));
        EXPECT_STREQ(r.name, "ALEXANDER ANN");
        EXPECT_STREQ(r.city, c.city);
        EXPECT_STREQ(r.state, c.state);
        EXPECT_STREQ(r.zip, c.zip);
        EXPECT_STREQ(r.street, c.street);
        EXPECT_STREQ(r.phone, c.phone);
        EXPECT_EQ(r.houseNumber(), 0u);
        EXPECT_STREQ(r.suffix, "REAR");
        EXPECT_STREQ(r.pubYearCode, "");
        EXPECT_STREQ(r.listingCode, "");
        EXPECT_STREQ(r.employeeCode, "");
        EXPECT_STREQ(r.sicCodes, "");
    }
}

TEST(ListingCodec, RecordsThatDoNotDecode) {
    TownTables t;
    ListingCodec codec(DatabaseFormat::ZipCoded, t.tables());
    const ListingLayout& layout = codec.layout();
    auto store = [&](std::map<ListingField, std::uint32_t> fields, const Bytes& rest) {
        // emplace leaves a value that the case has set, so these defaults fill in just the other
        // fields. Each stored record is then sound but for the one thing its case names; town and
        // publication default to index 0.
        fields.emplace(ListingField::Street, 1);
        fields.emplace(ListingField::StreetType, 1);
        fields.emplace(ListingField::Employee, 1);
        return storeListing(layout, "NAME", fields, 0, 0, rest);
    };
    struct Case {
        const char* what;
        Bytes record;
    } cases[] = {
        {"town index past the table", store({{ListingField::Town, 3}}, {})},
        {"employee index past the table", store({{ListingField::Employee, 3}}, {})},
        {"street index past the table", store({{ListingField::Street, 3}}, {})},
        {"inline street without its last character", store({{ListingField::Street, 0}}, plain("ELM"))},
        {"number of eight digits", store({{ListingField::Phone, 8000000}}, {})},
        {"only a name", plain("\xC1\xC2")},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        ListingRecord r;
        r.clear();
        EXPECT_FALSE(codec.decode(c.record, r)) << c.what;
    }
    // A town entry too short for its codes.
    FixedTable shortTowns{{withNul("ME")}};
    ListingTables tables = t.tables();
    tables.towns = &shortTowns;
    ListingCodec shortCodec(DatabaseFormat::ZipCoded, tables);
    ListingRecord r;
    // Calls decodeTown directly and checks the result alone; the record is neither cleared nor
    // read.
    EXPECT_FALSE(shortCodec.decodeTown(0, r));
}

}  // namespace
}  // namespace vx
