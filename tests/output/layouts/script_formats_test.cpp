#include "output/layouts/script_formats.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

ListingRecord sampleListing(const char* name) {
    ListingRecord r;
    r.clear();
    setField(r.name, name);
    setField(r.city, "PEORIA");
    setField(r.state, "IL");
    setField(r.zip, "61602");
    setField(r.phone, "3095550000");
    setField(r.street, "GRANT ST");
    setField(r.suffix, "STE 2");
    setField(r.pubYearCode, "5");
    setField(r.listingCode, "B");
    setField(r.employeeCode, "4");
    setField(r.sicCodes, "7216,5812");
    r.setHouseNumber(906);
    r.setRecordNumber(17);
    r.valid = 1;
    return r;
}

TEST(CsvFormat, HeaderNamesTheFieldsInRecordOrder) {
    EXPECT_EQ(csvHeader(),
              "name,city,state,zip,phone,street,suffix,pubYearCode,listingCode,employeeCode,"
              "sicCodes,houseNumber,recordNumber\r\n");
}

TEST(CsvFormat, QuotesOnlyWhereNeeded) {
    struct Case {
        const char* name;
        const char* field;
    };
    for (const Case& c :
         {Case{"BOYD AUTO", "BOYD AUTO"}, Case{"BOYD, AUTO", "\"BOYD, AUTO\""},
          Case{"JOE \"BIG\" BOYD", "\"JOE \"\"BIG\"\" BOYD\""}, Case{" LEADING BLANK ", " LEADING BLANK "},
          Case{"LINE\nBREAK", "\"LINE\nBREAK\""}, Case{"", ""}}) {
        EXPECT_EQ(formatCsvRecord(sampleListing(c.name)),
                  std::string(c.field) + ",PEORIA,IL,61602,3095550000,GRANT ST,STE 2,5,B,4,\"7216,5812\",906,17\r\n")
            << c.name;
    }
}

TEST(JsonLinesFormat, OneObjectPerLine) {
    EXPECT_EQ(formatJsonLine(sampleListing("BOYD AUTO")),
              "{\"name\":\"BOYD AUTO\",\"city\":\"PEORIA\",\"state\":\"IL\",\"zip\":\"61602\","
              "\"phone\":\"3095550000\",\"street\":\"GRANT ST\",\"suffix\":\"STE 2\","
              "\"pubYearCode\":\"5\",\"listingCode\":\"B\",\"employeeCode\":\"4\","
              "\"sicCodes\":\"7216,5812\",\"houseNumber\":906,\"recordNumber\":17}\n");
}

TEST(JsonLinesFormat, EscapesAndConvertsCharacters) {
    struct Case {
        const char* name;
        const char* json;
    };
    for (const Case& c :
         {Case{"JOE \"BIG\"", "\"JOE \\\"BIG\\\"\""}, Case{"A\\B", "\"A\\\\B\""}, Case{"TAB\tX", "\"TAB\\u0009X\""},
          // Code page 437: 0x82 is e acute, 0xC4 a box line.
          Case{"CAF\x82", "\"CAF\xC3\xA9\""}, Case{"\xC4", "\"\xE2\x94\x80\""}}) {
        std::string line = formatJsonLine(sampleListing(c.name));
        EXPECT_EQ(line.substr(0, line.find(",\"city\"")), std::string("{\"name\":") + c.json) << c.name;
    }
}

}  // namespace
}  // namespace vx
