// The builder's reading of any CSV: the header's names and aliases, the
// delimiter, the character set, and each row brought to what a database
// stores (folded, trimmed, the address split, the state, postal code,
// telephone number and kind rewritten), checked case by case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mkdb/address_split.h"
#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/input_layout.h"
#include "tools/mkdb/input_listing.h"
#include "tools/mkdb/postal_code.h"
#include "tools/mkdb/region_codes.h"
#include "tools/mkdb/row_normaliser.h"
#include "tools/mkdb/street_types.h"

namespace vx::mkdb {
namespace {

// The row joined as the builder's own columns, '|' between them.
std::string joined(const std::vector<std::string>& row) {
    std::string text;
    // The bar goes before every field but the first, so empty fields keep their place: fourteen
    // columns always give thirteen bars, and a value that lands in the wrong column shows in the
    // comparison.
    for (std::size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : "|") + row[i];
    return text;
}

// Reads a header that is expected to be good. An error is reported together with the header, but
// the layout is still returned, so the row checks that follow may fail as well.
InputLayout layoutFor(const std::string& header, int format = 2, InputOptions options = {}) {
    InputLayout layout;
    // Problems come back as text, and an empty text means the layout was filled in.
    const std::string error = readInputLayout(header + "\n", static_cast<DatabaseFormat>(format), options, layout);
    EXPECT_EQ(error, "") << header;
    return layout;
}

// One data line read with the layout and normalised; the builder's
// columns, or "rejected: reason".
std::string normalised(const InputLayout& layout, const std::string& line) {
    // The line is cut with the delimiter the layout holds, so the header and its rows are always
    // read the same way.
    CsvReader reader(line, false, layout.delimiter);
    std::vector<std::string> fields;
    EXPECT_TRUE(reader.next(fields)) << line;
    std::vector<std::string> row;
    // A new normaliser for each line keeps one case from influencing the next.
    RowNormaliser normaliser(layout);
    const NormalisedRow result = normaliser.normalise(fields, row);
    switch (result.outcome) {
    case NormalisedRow::Outcome::Ready: return joined(row);
    case NormalisedRow::Outcome::Rejected: return "rejected: " + result.reason;
    case NormalisedRow::Outcome::InvalidUtf8: return "not UTF-8: " + result.reason;
    }
    // Reached only if the outcome is none of the three above. No case expects an empty text, so
    // such a result fails its comparison.
    return {};
}

// Columns: name|house|street|type|suffix|city|state|zip|area|phone|kind|employee|pub|sic

TEST(MkdbColumns, HeadersAreMatchedByNameAndAliasInAnyOrder) {
    // A column's meaning depends on its whole header: ST alone is the state, while Street Suffix
    // is the street type and Apt the suffix. Columns that match no field, such as E-mail and
    // recordNumber, are dropped. Where no kind is given, the row with SIC code 5812 becomes B and
    // the rows without codes become R. A street type in its own column is kept as written, so
    // Street stays STREET, whereas Main Ave in a street column is split into MAIN and AVE.
    struct Case {
        const char* header;
        const char* row;
        const char* expected;
    } cases[] = {
        // The builder's own header.
        {"name,house_number,street,street_type,suffix,city,state,zip,area_code,phone,kind,employee_code,"
         "pub_year_code,sic_codes",
         "ACME,12,MAIN,ST,,SALEM,NY,12345,518,5551234,B,8,5,1711",
         "ACME|12|MAIN|ST||SALEM|NY|12345|518|5551234|B|8|5|1711"},
        // Reordered, other spellings, extra columns.
        {"Zip Code,City,Company,E-mail,State,Telephone", "12345,Salem,Acme,a@b.c,NY,518-555-1234",
         "ACME|||||SALEM|NY|12345|518|5551234|R|||"},
        {"POSTAL_CODE,town,Business Name,Province,Tel,SIC", "M5V 2T6,Toronto,Acme,ON,416 555 1234,5812",
         "ACME|||||TORONTO|ON|M5V 2T6|416|5551234|B|||5812"},
        {"Listing,Locality,ST,Postcode,Phone Number,Type,Employees,Year,SIC Codes",
         "Acme,Salem,NY,12345,5185551234,business,8,5,1711", "ACME|||||SALEM|NY|12345|518|5551234|B|8|5|1711"},
        {"first name,Last Name,city,state,zip,phone", "John,Smith,Salem,NY,12345,5185551234",
         "SMITH JOHN|||||SALEM|NY|12345|518|5551234|R|||"},
        {"Given Name,Surname,city,state,zip,phone", "John,Smith,Salem,NY,12345,5185551234",
         "SMITH JOHN|||||SALEM|NY|12345|518|5551234|R|||"},
        {"name,House No.,Street Name,Street Suffix,Apt,city,prov,zip,Area Code,phone",
         "Acme,12,Main,Street,4,Salem,NY,12345,518,555-1234", "ACME|12|MAIN|STREET|4|SALEM|NY|12345|518|5551234|R|||"},
        {"name,number,street,suite,city,state,zip,phone", "Acme,12,Main Ave,200,Salem,NY,12345,5185551234",
         "ACME|12|MAIN|AVE|200|SALEM|NY|12345|518|5551234|R|||"},
        {"name,street address,unit,city,state,zip,phone", "Acme,12 Main St,B,Salem,NY,12345,5185551234",
         "ACME|12|MAIN|ST|B|SALEM|NY|12345|518|5551234|R|||"},
        {"name,address,apartment,city,state,zip,phone", "Acme,12 Main St,,Salem,NY,12345,5185551234",
         "ACME|12|MAIN|ST||SALEM|NY|12345|518|5551234|R|||"},
        // What vorlaxen-find --format csv writes.
        {"name,city,state,zip,phone,street,suffix,pubYearCode,listingCode,employeeCode,sicCodes,houseNumber,"
         "recordNumber",
         "A-1 BAR & GRILL,QUINCY,VT,05537,8023580721,STATION POND WAY,,5,B,8,,7864,1",
         "A-1 BAR & GRILL|7864|STATION POND|WAY||QUINCY|VT|05537|802|3580721|B|8|5|"},
    };
    // The header is the failure label, since many rows carry the same data and would not tell the
    // cases apart.
    for (const Case& c : cases) {
        EXPECT_EQ(normalised(layoutFor(c.header), c.row), c.expected) << c.header;
    }
}

TEST(MkdbColumns, EachRowTakesTheNameItHas) {
    // The company and the personal name columns may stand side by side, and the choice is made for
    // each row: a filled company is used, otherwise the last name followed by the first. A last
    // name alone gets no trailing blank, so the third row gives DOE.
    const InputLayout layout = layoutFor("Company,First Name,Last Name,City,State,Zip,Phone");
    EXPECT_EQ(normalised(layout, "Acme Plumbing,,,Salem,NY,12345,5185551234"),
              "ACME PLUMBING|||||SALEM|NY|12345|518|5551234|R|||");
    EXPECT_EQ(normalised(layout, ",Jane,Doe,Salem,NY,12345,5185551234"),
              "DOE JANE|||||SALEM|NY|12345|518|5551234|R|||");
    EXPECT_EQ(normalised(layout, ",,Doe,Salem,NY,12345,5185551234"), "DOE|||||SALEM|NY|12345|518|5551234|R|||");
}

TEST(MkdbColumns, NamedColumnsWinOverTheAliases) {
    InputOptions options;
    // The option is a comma-separated list of FIELD=HEADER pairs. A header may hold a blank, as
    // Tel 2 does.
    ASSERT_EQ(parseColumnsOption("name=Firm,phone=Tel 2,zip=Code", options.columns), "");
    const InputLayout layout = layoutFor("Name,Firm,City,State,Code,Tel,Tel 2", 2, options);
    // The passed-over columns hold different values, Someone and 5180000000, so taking the wrong
    // column would show in the result.
    EXPECT_EQ(normalised(layout, "Someone,Acme,Salem,NY,12345,5180000000,5185551234"),
              "ACME|||||SALEM|NY|12345|518|5551234|R|||");
    // A field whose header has another name is shown as field=header. Name and Tel would match by
    // alias, but their fields are already taken, so they are listed as ignored and do not serve as
    // a second source.
    EXPECT_EQ(layout.columns.describeMapping(), "name=Firm, city=City, state=State, zip=Code, phone=Tel 2");
    EXPECT_EQ(layout.columns.ignoredColumns(), (std::vector<std::string>{"Name", "Tel"}));
}

TEST(MkdbColumns, BadMappingsAreRefusedWithTheReason) {
    // The syntax and the field name are checked while the option is parsed: no equals sign,
    // nothing before it, and an unknown field are three separate refusals.
    std::vector<NamedColumn> columns;
    EXPECT_NE(parseColumnsOption("name", columns).find("FIELD=HEADER"), std::string::npos);
    EXPECT_NE(parseColumnsOption("=Firm", columns).find("FIELD=HEADER"), std::string::npos);
    EXPECT_NE(parseColumnsOption("colour=Firm", columns).find("no field is called \"colour\""), std::string::npos);

    InputOptions options;
    // Parsing accepts any header name because the header has not been read yet. Only
    // readInputLayout can tell that Firm is absent, and it then lists the columns that are there.
    ASSERT_EQ(parseColumnsOption("name=Firm", options.columns), "");
    InputLayout layout;
    EXPECT_EQ(readInputLayout("Company,City,State,Zip,Phone\n", DatabaseFormat::ZipCoded, options, layout),
              "--columns names \"Firm\", but the header has no such column (it has: Company, City, State, Zip, "
              "Phone)");
}

TEST(MkdbColumns, AMissingFieldIsNamedWithTheHeadersSeen) {
    // All missing fields are reported in one message, as with city, state and zip in the last
    // case. The name can be given in two ways, so its message mentions both. A column without a
    // title appears as (blank), which keeps the list in step with the columns of the input.
    struct Case {
        const char* header;
        const char* error;
    } cases[] = {
        {"Company,City,State,Zip",
         "no column gives the phone; the header has: Company, City, State, Zip (--columns FIELD=HEADER names a "
         "column for a field)"},
        {"Email,City,State,Zip,Phone",
         "no column gives the name (or first_name and last_name); the header has: "
         "Email, City, State, Zip, Phone (--columns FIELD=HEADER names a column for a "
         "field)"},
        {"name,,Phone",
         "no column gives the city, state, zip; the header has: name, (blank), Phone (--columns "
         "FIELD=HEADER names a column for a field)"},
    };
    for (const Case& c : cases) {
        InputLayout layout;
        EXPECT_EQ(readInputLayout(std::string(c.header) + "\n", DatabaseFormat::ZipCoded, {}, layout), c.error);
    }
}

TEST(MkdbDelimiters, AreFoundFromTheHeaderLine) {
    // The character that occurs most often outside quotes wins. In the first quoted case the three
    // semicolons lie inside quotes and do not count against four commas. In the second the commas
    // are the quoted ones, so the semicolon is chosen. A header with a single column has no
    // delimiter at all and falls back to the comma.
    struct Case {
        const char* header;
        char delimiter;
    } cases[] = {
        {"name,city,state,zip,phone", ','},
        {"name;city;state;zip;phone", ';'},
        {"name\tcity\tstate\tzip\tphone", '\t'},
        {"name|city|state|zip|phone", '|'},
        // Inside quotes a character separates nothing.
        {"\"a;b;c;d\",city,state,zip,phone", ','},
        {"\"a,b,c,d,e\";city;state;zip;phone", ';'},
        {"name", ','},
    };
    for (const Case& c : cases) EXPECT_EQ(detectDelimiter(c.header), c.delimiter) << c.header;

    // Each delimiter through a whole row, quoting as RFC 4180 writes it.
    const char* rows[][2] = {
        {"Company;City;State;Zip;Phone", "\"Acme; Sons\";Salem;NY;12345;5185551234"},
        {"Company\tCity\tState\tZip\tPhone", "Acme; Sons\tSalem\tNY\t12345\t5185551234"},
        {"Company|City|State|Zip|Phone", "\"Acme; Sons\"|Salem|NY|12345|5185551234"},
        {"Company,City,State,Zip,Phone", "\"Acme; Sons\",\"Salem\",NY,12345,\"518-555-1234\""},
    };
    // The name holds a semicolon in all four rows. It needs quotes only where the semicolon is the
    // delimiter, so the tab row leaves it bare, and the result must be the same each time.
    for (const auto& [header, row] : rows) {
        EXPECT_EQ(normalised(layoutFor(header), row), "ACME; SONS|||||SALEM|NY|12345|518|5551234|R|||") << header;
    }
    InputOptions options;
    // The header alone would say ';' here (as many as '|', and first).
    options.delimiter = '|';
    // Cut at the bars, this header has six columns, the first of them titled A;B;C;D;E;F. That one
    // matches no field, so the 1;2 under it is ignored.
    const InputLayout forced = layoutFor("A;B;C;D;E;F|Company|City|State|Zip|Phone", 2, options);
    EXPECT_EQ(forced.delimiter, '|');
    EXPECT_EQ(normalised(forced, "1;2|Acme|Salem|NY|12345|5185551234"), "ACME|||||SALEM|NY|12345|518|5551234|R|||");
}

TEST(MkdbEncodings, EachCharacterSetIsReadAndFolded) {
    // Some literals are broken after a hex escape because a following letter such as a or e would
    // be read as another hex digit. The cases include letters that fold into two, such as the
    // sharp s that becomes SS, so a folded text can have more letters than the one typed.
    struct Case {
        TextEncoding encoding;
        const char* city;  // the city's bytes
        const char* expected;
    } cases[] = {
        {TextEncoding::Utf8,
         "Montr\xC3\xA9"
         "al",
         "MONTREAL"},
        {TextEncoding::Latin1,
         "Montr\xE9"
         "al",
         "MONTREAL"},
        {TextEncoding::Cp1252,
         "Montr\xE9"
         "al",
         "MONTREAL"},
        {TextEncoding::Cp1252,
         "\x8C"
         "uvre",
         "OEUVRE"},  // Œ
        {TextEncoding::Latin1,
         "\xC6"
         "r\xF8",
         "AERO"},  // Æ, ø
        {TextEncoding::Utf8,
         "Stra\xC3\x9F"
         "e",
         "STRASSE"},
    };
    // The byte 0xE9 is the same letter in Latin-1 and CP1252, but 0x8C is a letter only in CP1252,
    // so the encoding has to come from the options and reach the normaliser through the layout.
    for (const Case& c : cases) {
        InputOptions options;
        options.encoding = c.encoding;
        const InputLayout layout = layoutFor("name,city,state,zip,phone", 2, options);
        EXPECT_EQ(normalised(layout, std::string("Acme,") + c.city + ",NY,12345,5185551234"),
                  std::string("ACME|||||") + c.expected + "|NY|12345|518|5551234|R|||")
            << c.city;
    }
}

TEST(MkdbEncodings, ByteOrderMarksAndBytesThatAreNotUtf8) {
    // The byte order mark must be removed before matching, or the first column would not be
    // recognised as the name. A header that equals its field's name is shown once, without an
    // equals sign.
    EXPECT_EQ(layoutFor("\xEF\xBB\xBFname,city,state,zip,phone").columns.describeMapping(),
              "name, city, state, zip, phone");
    InputLayout layout;
    // The length is passed explicitly because the text holds zero bytes, and a plain C string
    // would end at the first of them. The first two bytes are the UTF-16 little-endian mark.
    EXPECT_EQ(readInputLayout(std::string("\xFF\xFEn\0a\0", 6), DatabaseFormat::ZipCoded, {}, layout),
              "the input is UTF-16 text; save it as UTF-8 (or CSV) and build again");
    // Bytes in the header that are not UTF-8 refuse the whole input, and the message points to the
    // option that would read them.
    EXPECT_NE(readInputLayout("Soci\xE9t\xE9,city,state,zip,phone\n", DatabaseFormat::ZipCoded, {}, layout)
                  .find("--encoding cp1252"),
              std::string::npos);
    const InputLayout utf8 = layoutFor("name,city,state,zip,phone");
    // In a data row the same problem concerns that row only. It has an outcome of its own, apart
    // from ordinary rejections, and names both the field and the first bad byte.
    EXPECT_EQ(normalised(utf8,
                         "Acme,Montr\xE9"
                         "al,NY,12345,5185551234"),
              "not UTF-8: the city holds the byte 0xE9");
    // In an ignored column the bytes are left alone.
    EXPECT_EQ(normalised(layoutFor("name,city,state,zip,phone,notes"), "Acme,Salem,NY,12345,5185551234,caf\xE9"),
              "ACME|||||SALEM|NY|12345|518|5551234|R|||");
    // A CP1252 byte the code page leaves undefined.
    InputOptions cp1252;
    cp1252.encoding = TextEncoding::Cp1252;
    // The undefined byte 0x81 is carried over as U+0081, which the message quotes as the UTF-8
    // bytes C2 81. Being a control character it is named only by its code, unlike a printable one,
    // which is also shown in quotes.
    EXPECT_EQ(normalised(layoutFor("name,city,state,zip,phone", 2, cp1252), "Ac\x81me,Salem,NY,12345,5185551234"),
              "rejected: name \"Ac\xC2\x81me\" holds U+0081, a character that cannot be stored");
}

TEST(MkdbNormalise, TextsAreTrimmedFoldedOrRejectedNamingTheCharacter) {
    const InputLayout layout = layoutFor("name,city,state,zip,phone");
    // Blanks and tabs are trimmed at the ends of a field, but a tab inside it is refused. Accented
    // letters, ligatures and the curly apostrophe have plain forms and are folded. A character
    // without one rejects the row, with the field quoted as it was typed and the first such
    // character named: for Москва that is М. The number of fields must match the header exactly,
    // whether the row is too short or too long.
    struct Case {
        const char* row;
        const char* expected;
    } cases[] = {
        {"  Café Olé \t,  Montréal ,NY,12345,5185551234", "CAFE OLE|||||MONTREAL|NY|12345|518|5551234|R|||"},
        {"Œuvres Ørsted Æbleskiver,Salem,NY,12345,5185551234",
         "OEUVRES ORSTED AEBLESKIVER|||||SALEM|NY|12345|518|5551234|R|||"},
        {"Zoë’s Deli,Salem,NY,12345,5185551234", "ZOE'S DELI|||||SALEM|NY|12345|518|5551234|R|||"},
        {"Acme™,Salem,NY,12345,5185551234",
         "rejected: name \"Acme™\" holds '™' (U+2122), a character that cannot be stored"},
        {"Acme,Москва,NY,12345,5185551234",
         "rejected: city \"Москва\" holds 'М' (U+041C), a character that cannot be stored"},
        {"Ac\tme,Salem,NY,12345,5185551234",
         "rejected: name \"Ac\tme\" holds U+0009, a character that cannot be stored"},
        {"Acme,Salem,NY,12345", "rejected: expected 5 fields, found 4"},
        {"Acme,Salem,NY,12345,5185551234,x", "rejected: expected 5 fields, found 6"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalised(layout, c.row), c.expected) << c.row;
}

TEST(MkdbNormalise, TelephoneNumbersInEveryCommonForm) {
    const InputLayout withoutArea = layoutFor("name,city,state,zip,phone");
    const InputLayout withArea = layoutFor("name,city,state,zip,area code,phone");
    // Punctuation is dropped and the digits are counted. Eleven digits starting with 1 lose the 1,
    // so +1 514 555 1234 gives 514 and 5551234. Ten digits bring their own area code, and a filled
    // area column must then agree with it: 514 against 212 is refused. Seven digits need the area
    // column. Letters are refused outright, so the 5 of an extension is never mistaken for part of
    // the number.
    struct Case {
        bool areaColumn;
        const char* area;
        const char* phone;
        const char* expected;  // area|phone, or the rejection
    } cases[] = {
        {false, "", "(514) 555-1234", "514|5551234"},
        {false, "", "514.555.1234", "514|5551234"},
        {false, "", "514-555-1234", "514|5551234"},
        {false, "", "+1 514 555 1234", "514|5551234"},
        {false, "", "1-514-555-1234", "514|5551234"},
        {false, "", "5145551234", "514|5551234"},
        {true, "514", "555-1234", "514|5551234"},
        {true, "514", "5551234", "514|5551234"},
        {true, "", "(514) 555-1234", "514|5551234"},
        {true, "514", "(514) 555-1234", "514|5551234"},
        {false, "", "555-1234", "rejected: phone \"555-1234\" has seven digits and no area code"},
        {true, "", "555-1234", "rejected: phone \"555-1234\" has seven digits and no area code"},
        {false, "", "514-555-12",
         "rejected: phone \"514-555-12\" does not have ten digits (or seven with an area code)"},
        {false, "", "514-555-1234 ext 5",
         "rejected: phone \"514-555-1234 ext 5\" holds a character other than digits, blanks, '-', '.', '/', '(', ')' "
         "and a leading '+'"},
        {true, "212", "(514) 555-1234",
         "rejected: phone \"(514) 555-1234\" has the area code 514, but area_code says 212"},
    };
    // The area column changes the number of fields, so each case is paired with the layout that
    // has the matching header.
    for (const Case& c : cases) {
        const std::string row = c.areaColumn ? std::string("Acme,Salem,NY,12345,") + c.area + "," + c.phone
                                             : std::string("Acme,Salem,NY,12345,\"") + c.phone + "\"";
        const std::string result = normalised(c.areaColumn ? withArea : withoutArea, row);
        const std::string expected = c.expected;
        // A rejection replaces the whole row, so it is compared as it stands. Otherwise the
        // expected area and number are set into the row that the fixed fields give.
        if (expected.rfind("rejected", 0) == 0) {
            EXPECT_EQ(result, expected) << c.phone;
        } else {
            EXPECT_EQ(result, "ACME|||||SALEM|NY|12345|" + expected + "|R|||") << c.phone;
        }
    }
    // What the listing check then refuses it names in its own words.
    EXPECT_EQ(normalised(withArea, "Acme,Salem,NY,12345,51,5551234"), "ACME|||||SALEM|NY|12345|51|5551234|R|||");
}

TEST(MkdbNormalise, AddressesAreSplit) {
    // The leading number is the house, and a unit at the end is the suffix. Only then is the last
    // remaining word tested as a street type. In 100 Queen St W Suite 200 the unit goes first,
    // which leaves W as the last word, so ST stays in the street and the type is empty. A type
    // that is the only word stays as the name. Apt #5 loses the sign because the designator
    // already says what it is, while a bare #5 keeps it.
    struct Case {
        const char* address;
        const char* parts;  // house|street|type|suffix
    } cases[] = {
        {"12 Main St", "12|MAIN|ST|"},
        {"12 Main Street", "12|MAIN|ST|"},
        {"12 Main St.", "12|MAIN|ST|"},
        {"450 Park Avenue", "450|PARK|AVE|"},
        {"9 Sunset Boulevard", "9|SUNSET|BLVD|"},
        {"12 Main St, Apt 4", "12|MAIN|ST|APT 4"},
        {"12 Main St Apartment 4B", "12|MAIN|ST|APT 4B"},
        {"100 Queen St W Suite 200", "100|QUEEN ST W||STE 200"},
        {"40 Elm Dr Ste 5", "40|ELM|DR|STE 5"},
        {"40 Elm Dr #5", "40|ELM|DR|#5"},
        {"40 Elm Dr # 5", "40|ELM|DR|#5"},
        {"40 Elm Dr Apt #5", "40|ELM|DR|APT 5"},
        {"40 Elm Dr Unit C", "40|ELM|DR|UNIT C"},
        {"40 Elm Dr Fl 3", "40|ELM|DR|FL 3"},
        {"40 Elm Dr Rm 210", "40|ELM|DR|RM 210"},
        {"40 Elm Dr Rear", "40|ELM|DR|REAR"},
        {"12 Broadway", "12|BROADWAY||"},
        {"12 Parkway", "12|PARKWAY||"},  // the street's only word stays its name
        {"Main St", "|MAIN|ST|"},
        {"RR 2", "|RR 2||"},
        {"PO Box 77", "|PO BOX 77||"},
        {"1203 Rue Sainte-Catherine", "1203|RUE SAINTE-CATHERINE||"},
        {"5 Chemin du Lac Crescent", "5|CHEMIN DU LAC|CRES|"},
        {"8 Birch Crt", "8|BIRCH|CT|"},
        {"77 Unit Road", "77|UNIT|RD|"},  // a designator with nothing after it is a word of the street
        {"12", "12|||"},
        {"", "|||"},
    };
    for (const Case& c : cases) {
        const InputLayout layout = layoutFor("name,address,city,state,zip,phone");
        // The address is quoted because some cases contain a comma, which would otherwise start a
        // new field.
        const std::string row = normalised(layout, std::string("Acme,\"") + c.address + "\",Salem,NY,12345,5185551234");
        EXPECT_EQ(row, std::string("ACME|") + c.parts + "|SALEM|NY|12345|518|5551234|R|||") << c.address;
    }
}

TEST(MkdbNormalise, AStreetColumnLosesItsTrailingType) {
    // The last word is split off even when it reads as part of the name: The Circle becomes THE
    // and CIR. With a street type column present nothing is split, even if that column is empty in
    // the row.
    struct Case {
        const char* header;
        const char* street;
        const char* parts;  // street|type
    } cases[] = {
        {"name,street,city,state,zip,phone", "Old County Road", "OLD COUNTY|RD"},
        {"name,street,city,state,zip,phone", "Old County Rd", "OLD COUNTY|RD"},
        {"name,street,city,state,zip,phone", "Broadway", "BROADWAY|"},
        {"name,street,city,state,zip,phone", "The Circle", "THE|CIR"},
        // With a street type column the street is as it stands.
        {"name,street,street type,city,state,zip,phone", "Old County Road", "OLD COUNTY ROAD|"},
    };
    for (const Case& c : cases) {
        const InputLayout layout = layoutFor(c.header);
        // The header with a type column needs one more field in the row. It is left empty, and
        // without it the row would be rejected for its field count.
        const bool typed = std::string(c.header).find("street type") != std::string::npos;
        const std::string row =
            normalised(layout, std::string("Acme,") + c.street + (typed ? "," : "") + ",Salem,NY,12345,5185551234");
        EXPECT_EQ(row, std::string("ACME||") + c.parts + "||SALEM|NY|12345|518|5551234|R|||") << c.street;
    }
    // An export's streets are as a database stored them: only an
    // abbreviation is split off, so that they come back the same.
    EXPECT_EQ(splitStreetType("THE CIRCLE", true).streetType, "");
    // With true as the second argument CIR is split off, although CIRCLE is not. The part before
    // it is returned as the street, without the blank between them.
    EXPECT_EQ(splitStreetType("OLD COUNTY CIR", true).street, "OLD COUNTY");
    EXPECT_EQ(splitStreetType("OLD COUNTY CIR", true).streetType, "CIR");
    EXPECT_EQ(splitStreetType("X HILL", true).streetType, "");
}

TEST(MkdbNormalise, StreetTypesHaveOneStandardAbbreviation) {
    // Full names, variants and the standard forms themselves all lead to one abbreviation, so AV,
    // AVE and AVENUE give AVE, and a value that is already standard does not change. WAY and RUE
    // are their own standard forms.
    const std::pair<const char*, const char*> cases[] = {
        {"AVENUE", "AVE"},    {"AV", "AVE"},         {"AVE", "AVE"},        {"STREET", "ST"},  {"ST", "ST"},
        {"STR", "ST"},        {"BOULEVARD", "BLVD"}, {"BLVD", "BLVD"},      {"ROAD", "RD"},    {"DRIVE", "DR"},
        {"LANE", "LN"},       {"COURT", "CT"},       {"CRT", "CT"},         {"CIRCLE", "CIR"}, {"PARKWAY", "PKWY"},
        {"PKY", "PKWY"},      {"HIGHWAY", "HWY"},    {"TERRACE", "TER"},    {"PLACE", "PL"},   {"CRESCENT", "CRES"},
        {"CROSSING", "XING"}, {"VISTA", "VIS"},      {"WAY", "WAY"},        {"RUE", "RUE"},    {"CHEMIN", "CH"},
        {"MONTEE", "MTEE"},   {"PROMENADE", "PROM"}, {"ESPLANADE", "ESPL"}, {"CENTRE", "CTR"}, {"SQUARE", "SQ"},
    };
    for (const auto& [word, standard] : cases) {
        // The result may be empty, so it is tested before the next line dereferences it.
        ASSERT_TRUE(standardStreetType(word)) << word;
        EXPECT_EQ(*standardStreetType(word), standard) << word;
    }
    // The lookup takes upper case only: AVENUE is found and avenue is not, so the text must be
    // folded first.
    for (const char* word : {"MAIN", "BROADWAY", "OAK", "", "avenue"}) EXPECT_FALSE(standardStreetType(word)) << word;
}

TEST(MkdbNormalise, StateAndProvinceNamesBecomeTheirCodes) {
    // Full names, French names and codes lead to one code per region, and Newfoundland has the
    // single code NF even when NL is given. Dots and doubled blanks do not matter. A name that is
    // not known comes back unchanged, as ATLANTIS does, and an empty one stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"NEW YORK", "NY"},
        {"NY", "NY"},
        {"N.Y.", "NY"},
        {"QUEBEC", "QC"},
        {"QC", "QC"},
        {"ONTARIO", "ON"},
        {"BRITISH COLUMBIA", "BC"},
        {"NEWFOUNDLAND AND LABRADOR", "NF"},
        {"NEWFOUNDLAND", "NF"},
        {"NL", "NF"},
        {"NF", "NF"},
        {"PRINCE EDWARD ISLAND", "PE"},
        {"NOUVEAU-BRUNSWICK", "NB"},
        {"TERRE-NEUVE-ET-LABRADOR", "NF"},
        {"DISTRICT OF COLUMBIA", "DC"},
        {"WEST  VIRGINIA", "WV"},
        {"YUKON", "YT"},
        {"ATLANTIS", "ATLANTIS"},
        {"", ""},
    };
    // The names here are already folded, as the lookup expects. The row below shows why the order
    // matters: the accent of Québec must be gone before the name can be found. Its city column
    // holds the same word and stays QUEBEC, since only the state is turned into a code.
    for (const auto& [name, code] : cases) EXPECT_EQ(regionCode(name), code) << name;
    // Through a row, from the text as typed.
    EXPECT_EQ(normalised(layoutFor("name,city,province,postal code,phone", 3), "Acme,Québec,Québec,G1R 4P5,4185551234"),
              "ACME|||||QUEBEC|QC|G1R4P5|418|5551234|R|||");
}

TEST(MkdbNormalise, PostalCodesAndZipPlusFour) {
    // Only a complete code is rewritten. Format 3 closes the gap in a Canadian code, whether
    // blank, double blank or hyphen, so H2X 1Y4 becomes H2X1Y4. A ZIP+4 in formats 1 and 2 is cut
    // to its first five digits, with or without a separator. Incomplete forms such as H2X 1Y or
    // 02139-43 are returned as they came, so nothing is made to look like a valid code.
    struct Case {
        int format;
        const char* text;
        const char* stored;
    } cases[] = {
        {3, "H2X 1Y4", "H2X1Y4"},    {3, "H2X1Y4", "H2X1Y4"},    {3, "H2X-1Y4", "H2X1Y4"},   {3, "H2X  1Y4", "H2X1Y4"},
        {3, "H2X 1Y", "H2X 1Y"},     {3, "12345", "12345"},      {2, "02139-4307", "02139"}, {2, "02139 4307", "02139"},
        {2, "021394307", "02139"},   {1, "02139-4307", "02139"}, {2, "02139", "02139"},      {2, "021-39", "021-39"},
        {2, "02139-43", "02139-43"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalisedPostalCode(c.text, static_cast<DatabaseFormat>(c.format)), c.stored) << c.text;
    // Through a row the code may be in lower case, because folding comes before the rewriting.
    EXPECT_EQ(normalised(layoutFor("name,city,state,zip,phone", 3), "Acme,Montreal,QC,h2x 1y4,5145551234"),
              "ACME|||||MONTREAL|QC|H2X1Y4|514|5551234|R|||");
}

TEST(MkdbNormalise, TheKindFollowsTheSicCodesWhenMissing) {
    // A kind that is given wins. Only a missing column or an empty field is filled from the SIC
    // codes: B if there are some, R if there are none.
    const InputLayout withKind = layoutFor("name,city,state,zip,phone,kind,sic");
    const InputLayout withoutKind = layoutFor("name,city,state,zip,phone,sic");
    EXPECT_EQ(normalised(withoutKind, "Acme,Salem,NY,12345,5185551234,5812"),
              "ACME|||||SALEM|NY|12345|518|5551234|B|||5812");
    EXPECT_EQ(normalised(withoutKind, "Smith,Salem,NY,12345,5185551234,"), "SMITH|||||SALEM|NY|12345|518|5551234|R|||");
    EXPECT_EQ(normalised(withKind, "Acme,Salem,NY,12345,5185551234,,5812"),
              "ACME|||||SALEM|NY|12345|518|5551234|B|||5812");
    // Business without any SIC code stays B, which shows that the given word is used and not the
    // codes.
    EXPECT_EQ(normalised(withKind, "Acme,Salem,NY,12345,5185551234,Business,"),
              "ACME|||||SALEM|NY|12345|518|5551234|B|||");
    EXPECT_EQ(normalised(withKind, "Smith,Salem,NY,12345,5185551234,residential,"),
              "SMITH|||||SALEM|NY|12345|518|5551234|R|||");
    // A kind that is neither word is only folded to upper case and passed on, without a rejection
    // at this step.
    EXPECT_EQ(normalised(withKind, "Smith,Salem,NY,12345,5185551234,x,"), "SMITH|||||SALEM|NY|12345|518|5551234|X|||");
}

TEST(MkdbNormalise, ChangesAreCountedAndDescribedForTheReport) {
    InputOptions options;
    // The texts in result.changes are compared below, so the layout is built with this option
    // already set.
    options.noteChanges = true;
    const InputLayout layout = layoutFor("name,address,city,state,zip,phone", 3, options);
    CsvReader reader(std::string_view("Café,\"12 Main St, Apt 4\",Montréal,Quebec,h2x 1y4,(514) 555-1234"), false);
    std::vector<std::string> fields, row;
    ASSERT_TRUE(reader.next(fields));
    RowNormaliser normaliser(layout);
    NormalisedRow result = normaliser.normalise(fields, row);
    // The flag and the text are separate results, and both are checked for each row below.
    EXPECT_TRUE(result.changed);
    // Each entry shows the field as typed and as stored. An address lists the columns it was split
    // into, while a telephone number is shown as one run of digits although it fills two columns.
    // The kind, which was filled in because the input had none, is not listed.
    EXPECT_EQ(result.changes,
              "name \"Café\" -> \"CAFE\"; address \"12 Main St, Apt 4\" -> house_number \"12\", street \"MAIN\", "
              "street_type \"ST\", suffix \"APT 4\"; city \"Montréal\" -> \"MONTREAL\"; state \"Quebec\" -> \"QC\"; "
              "zip \"h2x 1y4\" -> \"H2X1Y4\"; phone \"(514) 555-1234\" -> \"5145551234\"");

    // A row already as stored is no change, and a phone of ten digits is
    // only split.
    const InputLayout plain = layoutFor("name,street,city,state,zip,phone", 2, options);
    // OLD COUNTY RD is stored as a street and a type, but its words stay the same, so the split is
    // not reported.
    CsvReader same(std::string_view("ACME,OLD COUNTY RD,SALEM,NY,12345,5185551234"), false);
    ASSERT_TRUE(same.next(fields));
    RowNormaliser again(plain);
    result = again.normalise(fields, row);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(result.changes, "");
    // Nor is a street with its type in a column of its own, as the
    // builder's own header has it.
    const InputLayout typed = layoutFor("name,street,street_type,city,state,zip,phone", 2, options);
    // The street 14TH and the type DR are already in stored form, so both pass through unreported.
    CsvReader sameTyped(std::string_view("ACME,14TH,DR,SALEM,NY,12345,5185551234"), false);
    ASSERT_TRUE(sameTyped.next(fields));
    RowNormaliser typedAgain(typed);
    result = typedAgain.normalise(fields, row);
    EXPECT_FALSE(result.changed) << result.changes;

    // House number and suffix in columns of their own; an empty address.
    const InputLayout parts = layoutFor("name,address,house number,suffix,city,state,zip,phone", 2, options);
    // The empty address leaves the house number and suffix to their own columns and adds no entry
    // of its own. Trimming the blank before 12 counts as a change, and so does the upper case of
    // apt 4.
    CsvReader separate(std::string_view("ACME,, 12,apt 4,SALEM,NY,12345,5185551234"), false);
    ASSERT_TRUE(separate.next(fields));
    RowNormaliser third(parts);
    result = third.normalise(fields, row);
    EXPECT_EQ(result.changes, "house_number \" 12\" -> \"12\"; suffix \"apt 4\" -> \"APT 4\"");
}

}  // namespace
}  // namespace vx::mkdb
