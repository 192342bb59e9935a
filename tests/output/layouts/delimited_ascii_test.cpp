#include "output/layouts/delimited_ascii.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "output/layouts/listing_texts.h"

namespace vx {
namespace {

ListingRecord business() {
    ListingRecord r;
    r.clear();
    setField(r.name, "A-1 REAL ESTATE CORP");
    r.setHouseNumber(735703);
    setField(r.street, "WEST MAIN LN");
    setField(r.suffix, "STE 100");
    setField(r.city, "GREENVILLE");
    setField(r.state, "VT");
    setField(r.zip, "05776");
    setField(r.phone, "8027660124");
    setField(r.listingCode, "B");
    setField(r.pubYearCode, "5");
    setField(r.employeeCode, "9");
    setField(r.sicCodes, "6531");
    return r;
}

TEST(DelimitedAscii, TwelveQuotedFields) {
    EXPECT_EQ(std::string(formatDelimitedAscii(business())),
              "\"A-1 REAL ESTATE CORP\",\"735703\",\"WEST MAIN LN\",\"STE 100\",\"GREENVILLE\",\"VT\",\"05776\","
              "\"8027660124\",\"B\",\"1995\",\"Unknown\",\"6531\"\r\n");
}

TEST(DelimitedAscii, EmptyAndUnknownValues) {
    ListingRecord r;
    r.clear();
    setField(r.name, "SAY \"HI\", BOB");  // quotes and commas are written as they are
    EXPECT_EQ(std::string(formatDelimitedAscii(r)),
              "\"SAY \"HI\", BOB\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\"\r\n");

    struct Case {
        const char* pub;
        const char* employee;
        const char* yearField;
        const char* sizeField;
    } cases[] = {{"8", "0", "1988", ""},        {"9", "1", "1989", "1000+  "}, {"0", "4", "1990", "50-99  "},
                 {"7", "8", "1997", "1-5    "}, {"X", "X", "0", ""},           {"", "", "0", ""}};
    for (const Case& c : cases) {
        ListingRecord l = business();
        setField(l.pubYearCode, c.pub);
        setField(l.employeeCode, c.employee);
        l.setHouseNumber(0);
        std::string line(formatDelimitedAscii(l));
        std::string expected =
            std::string("\"A-1 REAL ESTATE CORP\",\"\",\"WEST MAIN LN\",\"STE 100\",\"GREENVILLE\",") +
            "\"VT\",\"05776\",\"8027660124\",\"B\",\"" + c.yearField + "\",\"" + c.sizeField + "\",\"6531\"\r\n";
        EXPECT_EQ(line, expected) << c.pub << c.employee;
    }
}

// Each text field ends at its first NUL, whatever follows it, or runs to
// its whole width when it has none (a damaged record): every length of
// every field, with high characters in the text (a table may hold them)
// and bytes behind the NUL that look like text, like the NUL's neighbours
// in a word, and like high characters.
TEST(DelimitedAscii, EachFieldEndsAtItsFirstNulOrItsWidth) {
    const char kText[] = {'A', '\xC9', 'B', '\x81', '\x01', '\xFF', '7', ' '};
    const char kAfterNul[] = {'\x01', '\x80', 'Z', '\0', '\x01', '\xFF', 'Q', '\x01'};
    auto fill = [&](auto& field, std::size_t length) {
        const std::size_t width = sizeof field;
        for (std::size_t i = 0; i < width; ++i) {
            field[i] = i < length ? kText[i % 8] : i == length ? '\0' : kAfterNul[i % 8];
        }
        return std::string(field, std::min(length, width));
    };
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    for (std::size_t length = 0; length <= sizeof(ListingRecord::name); ++length) {
        ListingRecord r = business();
        const std::string name = fill(r.name, length);
        const std::string street = fill(r.street, length);
        const std::string suffix = fill(r.suffix, length);
        const std::string city = fill(r.city, length);
        const std::string state = fill(r.state, length);
        const std::string zip = fill(r.zip, length);
        const std::string phone = fill(r.phone, length);
        const std::string code = fill(r.listingCode, length);
        const std::string sic = fill(r.sicCodes, length);
        const std::string expected = quoted(name) + ",\"735703\"," + quoted(street) + "," + quoted(suffix) + "," +
                                     quoted(city) + "," + quoted(state) + "," + quoted(zip) + "," + quoted(phone) +
                                     "," + quoted(code) + ",\"1995\",\"Unknown\"," + quoted(sic) + "\r\n";
        EXPECT_EQ(std::string(formatDelimitedAscii(r)), expected) << length;
    }
}

ListingRecord withCodes(char code) {
    ListingRecord r;
    r.clear();
    r.pubYearCode[0] = r.employeeCode[0] = code;
    return r;
}

TEST(ListingCodes, EveryCode) {
    const unsigned years[] = {1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1988, 1989};
    for (char code = '0'; code <= '9'; ++code) {
        EXPECT_EQ(publicationYear(withCodes(code)), years[code - '0']);
        EXPECT_EQ(employeeSizeText(withCodes(code)).size(), code == '0' ? 0u : 7u);
    }
    EXPECT_EQ(publicationYear(withCodes('A')), std::nullopt);
    EXPECT_EQ(publicationYear(withCodes('\0')), std::nullopt);
    EXPECT_EQ(employeeSizeText(withCodes('5')), "20-49  ");
    EXPECT_EQ(employeeSizeText(withCodes('*')), "");
}

}  // namespace
}  // namespace vx
