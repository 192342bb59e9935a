#include "search/query/search_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "search/query/address_text.h"

namespace vx {
namespace {

struct AddressCase {
    const char* text;
    std::uint32_t houseNumber;
    const char* street;
    const char* suffix;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ParseAddressText : public testing::TestWithParam<AddressCase> {};

TEST_P(ParseAddressText, SplitsNumberStreetAndSuffix) {
    const AddressCase& c = GetParam();
    ListingRecord record;
    record.clear();
    // Fields left from an earlier text must not survive.
    record.setHouseNumber(77);
    setField(record.street, "OLD STREET");
    setField(record.suffix, "OLD");
    setField(record.name, "KEPT");

    parseAddressText(c.text, record);

    EXPECT_EQ(record.houseNumber(), c.houseNumber);
    EXPECT_STREQ(record.street, c.street);
    EXPECT_STREQ(record.suffix, c.suffix);
    EXPECT_STREQ(record.name, "KEPT");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAddressText,
    testing::Values(AddressCase{"123 MAIN ST,APT 4", 123, "MAIN ST", "APT 4"}, AddressCase{"12B ELM", 0, "12B ELM", ""},
                    AddressCase{"45", 45, "", ""}, AddressCase{"", 0, "", ""}, AddressCase{"MAIN ST", 0, "MAIN ST", ""},
                    AddressCase{"12TH AVE", 0, "12TH AVE", ""}, AddressCase{"100   10TH RD", 100, "10TH RD", ""},
                    AddressCase{"  OAK", 0, "OAK", ""}, AddressCase{",REAR", 0, "", "REAR"},
                    AddressCase{",   APT 5", 0, "", "APT 5"}, AddressCase{"45,APT", 45, "", "APT"},
                    // Only the first comma splits; trailing blanks are part of the text.
                    AddressCase{"SCHOOL LN,RM ", 0, "SCHOOL LN", "RM "}, AddressCase{"1 A,B,C", 1, "A", "B,C"},
                    // Suffix cut to 7, street to 31 characters.
                    AddressCase{"9 X,ABCDEFGHIJ", 9, "X", "ABCDEFG"},
                    AddressCase{"MARTIN LUTHER KING JUNIOR PARKWAY", 0, "MARTIN LUTHER KING JUNIOR PARKW", ""},
                    // Too many digits for a house number: held at the largest value.
                    AddressCase{"99999999999 MAIN", 4294967295u, "MAIN", ""},
                    AddressCase{"4294967295 MAIN", 4294967295u, "MAIN", ""}));

TEST(TypedFormText, UpperCasesAndKeepsBlanks) {
    EXPECT_EQ(typedFormText(FormRow::Name, " smith & co "), std::string(" SMITH & CO "));
    EXPECT_EQ(typedFormText(FormRow::City, "new york"), std::string("NEW YORK"));
    EXPECT_EQ(typedFormText(FormRow::Zip, "k1a0b1"), std::string("K1A0B1"));
    EXPECT_EQ(typedFormText(FormRow::Sic, "72a"), std::string("72A"));
    EXPECT_EQ(typedFormText(FormRow::Phone, ""), std::string(""));
}

// The Tel. No. row searches the digits of a number in any common form,
// without the country code's 1, or the leading digits of one.
TEST(PhoneRowDigits, CommonFormsGiveTheirDigitsWithoutTheCountryCode) {
    struct Case {
        const char* text;
        std::optional<std::string> digits;
    };
    const Case cases[] = {
        {"(514) 555-1234", "5145551234"},
        {"514.555.1234", "5145551234"},
        {"+1 514 555 1234", "5145551234"},
        {"1-514-555-1234", "5145551234"},
        {"5145551234", "5145551234"},
        {"514", "514"},
        {"212-555", "212555"},
        {"+1 514", "514"},
        {"", ""},
        {"212*555", std::nullopt},
        {"21A", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(phoneRowDigits(c.text), c.digits) << c.text;
    SearchFormTexts texts;
    texts.phone = "+1 (514) 555-1234";
    EXPECT_EQ(std::string(buildQuery(texts).phone, 10), "5145551234");
}

TEST(TypedFormText, RefusesCharactersTheRowDoesNotTake) {
    struct Case {
        FormRow row;
        const char* text;
    };
    for (const Case& c :
         {Case{FormRow::Phone, "212-555"}, Case{FormRow::Phone, "21A"}, Case{FormRow::City, "ST. LOUIS"},
          Case{FormRow::State, "N1"}, Case{FormRow::State, "N "}, Case{FormRow::Sic, "72 16"},
          Case{FormRow::Name, "TAB\tNAME"}, Case{FormRow::Name, "CAF\xC9"}}) {
        EXPECT_EQ(typedFormText(c.row, c.text), std::nullopt) << c.text;
    }
}

TEST(FormRowAccepts, TestsAfterUpperCasing) {
    EXPECT_TRUE(formRowAccepts(FormRow::State, 'n'));
    EXPECT_FALSE(formRowAccepts(FormRow::Phone, 'a'));
    EXPECT_TRUE(formRowAccepts(FormRow::Address, ','));
    EXPECT_FALSE(formRowAccepts(FormRow::Limit, 'A'));
}

TEST(BuildQuery, FillsEveryFieldFromItsRow) {
    SearchFormTexts form;
    form.name = " JACQ";
    form.city = "NEWTON FALLS";
    form.state = "OH";
    form.address = "1785 MARTIN LUTHER KING JR ST,APT 2";
    form.zip = "44444";
    form.phone = "3305551";
    form.limit = LimitChoice::Business;
    form.sic = "7216";

    ListingRecord query = buildQuery(form);

    EXPECT_STREQ(query.name, " JACQ");
    EXPECT_STREQ(query.city, "NEWTON FALLS");
    EXPECT_STREQ(query.state, "OH");
    EXPECT_EQ(query.houseNumber(), 1785u);
    EXPECT_STREQ(query.street, "MARTIN LUTHER KING JR ST");
    EXPECT_STREQ(query.suffix, "APT 2");
    EXPECT_STREQ(query.zip, "44444");
    EXPECT_STREQ(query.phone, "3305551");
    EXPECT_STREQ(query.listingCode, "B");
    EXPECT_STREQ(query.sicCodes, "7216");
    EXPECT_EQ(query.recordNumber(), 0);
    EXPECT_EQ(query.valid, 0);
}

TEST(BuildQuery, EmptyFormGivesAClearedRecord) {
    ListingRecord cleared;
    cleared.clear();
    ListingRecord query = buildQuery(SearchFormTexts{});
    EXPECT_EQ(std::memcmp(&query, &cleared, sizeof query), 0);
}

TEST(BuildQuery, LimitGivesTheListingCode) {
    struct Case {
        LimitChoice limit;
        char first;
    };
    for (const Case& c :
         {Case{LimitChoice::All, '\0'}, Case{LimitChoice::Business, 'B'}, Case{LimitChoice::Residential, 'R'}}) {
        SearchFormTexts form;
        form.limit = c.limit;
        ListingRecord query = buildQuery(form);
        EXPECT_EQ(query.listingCode[0], c.first);
        EXPECT_EQ(query.listingCode[1], '\0');
    }
}

TEST(BuildQuery, CutsTextsToTheQueryFields) {
    SearchFormTexts form;
    form.name = "ROBERTS RESTAURANT OF SASKATOON AND MORE";  // 31 kept
    form.city = "NORTH WINCHESTER TOWNSHIP";                 // 15 kept
    form.state = "NYC";
    form.zip = "1234567890AB";
    form.phone = "212555123499";
    form.sic = "0123456789012345678901234567";

    ListingRecord query = buildQuery(form);

    EXPECT_STREQ(query.name, "ROBERTS RESTAURANT OF SASKATOON");
    EXPECT_STREQ(query.city, "NORTH WINCHESTE");
    EXPECT_STREQ(query.state, "NY");
    EXPECT_STREQ(query.zip, "123456789");
    EXPECT_STREQ(query.phone, "2125551234");
    EXPECT_STREQ(query.sicCodes, "01234567890123456789012");
    // Cut texts leave zero bytes after them, nothing spills into the next field.
    EXPECT_EQ(query.phone[10], '\0');
    EXPECT_EQ(query.street[0], '\0');
}

}  // namespace
}  // namespace vx
