#include <gtest/gtest.h>

#include <string>

#include "output/layouts/address_text.h"
#include "output/layouts/fixed_length.h"
#include "output/layouts/galley.h"
#include "output/layouts/listing_texts.h"
#include "output/layouts/mailing_label.h"
#include "search/query/address_text.h"
#include "support/test_listing.h"

namespace vx {
namespace {

// A stored business listing with its codes and year.
struct Listing : test::TestListing {
    Listing() {
        pubYearCode = "4";
        listingCode = "B";
        employeeCode = "3";
        sicCodes = "7216,5812";
        recordNumber = 42;
    }
};

Listing withoutNumber() {
    Listing l;
    l.houseNumber = 0;
    return l;
}
Listing withoutSuffix() {
    Listing l;
    l.suffix = "";
    return l;
}
Listing bare() {
    Listing l;
    l.houseNumber = 0;
    l.suffix = "";
    return l;
}

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

struct LayoutCase {
    const char* what;
    Listing listing;
    std::string expected;
};

void expectLayout(std::string (*format)(const ListingRecord&), const LayoutCase& c) {
    EXPECT_EQ(format(c.listing.record()), c.expected) << c.what;
}

TEST(AddressTextLayout, NumberStreetCommaSuffix) {
    for (const LayoutCase& c : {
             LayoutCase{"number and suffix", Listing{}, "123 MAIN ST,APT 4"},
             LayoutCase{"number only", withoutSuffix(), "123 MAIN ST"},
             LayoutCase{"suffix only", withoutNumber(), "MAIN ST,APT 4"},
             LayoutCase{"neither", bare(), "MAIN ST"},
         }) {
        expectLayout(formatAddressText, c);
    }
}

TEST(AddressTextLayout, ReadsBackThroughTheFormsParser) {
    for (const Listing& l : {Listing{}, withoutSuffix(), withoutNumber(), bare()}) {
        ListingRecord parsed;
        parsed.clear();
        parseAddressText(formatAddressText(l.record()), parsed);
        EXPECT_EQ(parsed.houseNumber(), l.houseNumber);
        EXPECT_EQ(std::string(parsed.street), l.street);
        EXPECT_EQ(std::string(parsed.suffix), l.suffix);
    }
}

TEST(GalleyLayout, NameAddressAndPhoneInTheirColumns) {
    Listing longName;
    longName.name = "BEST ECONOMY STEAK HOUSE & TAVE";  // 31 characters
    longName.street = "MARTIN LUTHER KING JR PKWY";
    Listing emptyPhone = bare();
    emptyPhone.phone = "";

    for (const LayoutCase& c : {
             LayoutCase{"number and suffix", Listing{},
                        padded("SMITH JOHN,123 MAIN ST APT 4,SPRINGFIELD,IL 62701", 67) + "217-555-1234\r\n"},
             LayoutCase{"no number, no suffix", bare(),
                        padded("SMITH JOHN,MAIN ST,SPRINGFIELD,IL 62701", 67) + "217-555-1234\r\n"},
             // The address is cut so that column 66 stays blank before the phone.
             LayoutCase{"long name", longName,
                        "BEST ECONOMY STEAK HOUSE & TAVE,123 MARTIN LUTHER KING JR PKWY APT "
                        "217-555-1234\r\n"},
             LayoutCase{"empty phone", emptyPhone,
                        padded(padded("SMITH JOHN,MAIN ST,SPRINGFIELD,IL 62701", 67) + "--", 79) + "\r\n"},
         }) {
        expectLayout(formatGalley, c);
        EXPECT_EQ(formatGalley(c.listing.record()).size(), 81u) << c.what;
    }
}

TEST(MailingLabelLayout, ThreeLines) {
    Listing big;
    big.houseNumber = 3000000000u;  // labels print the number signed
    for (const LayoutCase& c : {
             LayoutCase{"number and suffix", Listing{},
                        "SMITH JOHN\r\n123 MAIN ST APT 4\r\nSPRINGFIELD, IL  62701\r\n"},
             LayoutCase{"no number", withoutNumber(), "SMITH JOHN\r\nMAIN ST APT 4\r\nSPRINGFIELD, IL  62701\r\n"},
             LayoutCase{"no suffix", withoutSuffix(), "SMITH JOHN\r\n123 MAIN ST\r\nSPRINGFIELD, IL  62701\r\n"},
             LayoutCase{"large number", big, "SMITH JOHN\r\n-1294967296 MAIN ST APT 4\r\nSPRINGFIELD, IL  62701\r\n"},
         }) {
        expectLayout(formatMailingLabel, c);
    }
}

TEST(BusinessCardLayout, LabelThenPhone) {
    for (const LayoutCase& c : {
             LayoutCase{"full", Listing{},
                        "SMITH JOHN\r\n123 MAIN ST APT 4\r\nSPRINGFIELD, IL  62701\r\n"
                        "217-555-1234\r\n"},
             LayoutCase{"bare", bare(), "SMITH JOHN\r\nMAIN ST\r\nSPRINGFIELD, IL  62701\r\n217-555-1234\r\n"},
         }) {
        expectLayout(formatBusinessCard, c);
    }
}

TEST(FixedLengthLayout, EveryFieldInItsColumns) {
    Listing full;
    full.sicCodes = "7216,5812,1234,5678,9012";  // 24 characters: the field is full
    full.sicCodes.resize(23);
    Listing sevenDigits = bare();
    sevenDigits.houseNumber = 1234567;
    Listing formatOne = bare();
    formatOne.pubYearCode = formatOne.listingCode = formatOne.employeeCode = formatOne.sicCodes = "";

    auto columns = [](std::string name, std::string city, std::string state, std::string zip, std::string street,
                      std::string number, std::string suffix, std::string phone, std::string codes, std::string sic) {
        return padded(name, 32) + padded(city, 16) + padded(state, 2) + padded(zip, 9) + padded(street, 32) +
               padded(number, 6) + padded(suffix, 8) + padded(phone, 10) + padded(codes, 3) + padded(sic, 24);
    };

    for (const LayoutCase& c : {
             LayoutCase{"full", full,
                        columns("SMITH JOHN", "SPRINGFIELD", "IL", "62701", "MAIN ST", "123", "APT 4", "2175551234",
                                "4B3", "7216,5812,1234,5678,901")},
             LayoutCase{"no number writes 0", bare(),
                        columns("SMITH JOHN", "SPRINGFIELD", "IL", "62701", "MAIN ST", "0", "", "2175551234", "4B3",
                                "7216,5812")},
             LayoutCase{"number cut to six digits", sevenDigits,
                        columns("SMITH JOHN", "SPRINGFIELD", "IL", "62701", "MAIN ST", "123456", "", "2175551234",
                                "4B3", "7216,5812")},
             LayoutCase{"empty codes stay blank", formatOne,
                        columns("SMITH JOHN", "SPRINGFIELD", "IL", "62701", "MAIN ST", "0", "", "2175551234", "", "")},
         }) {
        expectLayout(formatFixedLength, c);
        EXPECT_EQ(formatFixedLength(c.listing.record()).size(), 142u) << c.what;
    }
}

TEST(ListingTexts, PublicationYearAndEmployeeSize) {
    struct Case {
        const char* code;
        std::optional<unsigned> year;
        const char* size;
    };
    for (const Case& c :
         {Case{"8", 1988, "1-5    "}, Case{"9", 1989, "Unknown"}, Case{"0", 1990, ""}, Case{"7", 1997, "6-9    "},
          Case{"1", 1991, "1000+  "}, Case{"", std::nullopt, ""}, Case{"X", std::nullopt, ""}}) {
        Listing l;
        l.pubYearCode = l.employeeCode = c.code;
        ListingRecord r = l.record();
        EXPECT_EQ(publicationYear(r), c.year) << c.code;
        EXPECT_EQ(employeeSizeText(r), c.size) << c.code;
    }
}

TEST(ListingTexts, PhoneTextOfShortNumbersStaysInsideTheField) {
    Listing l;
    for (auto [digits, text] :
         {std::pair{"2175551234", "217-555-1234"}, std::pair{"21755", "217-55-"}, std::pair{"", "--"}}) {
        l.phone = digits;
        EXPECT_EQ(phoneText(l.record()), text);
    }
}

}  // namespace
}  // namespace vx
