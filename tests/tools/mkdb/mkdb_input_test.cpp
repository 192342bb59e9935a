// Reading the builder's input: CSV rows, and the check of every listing
// against what its database format can store.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/input_listing.h"

namespace vx::mkdb {
namespace {

// Reading stops at the first false from next(), which means either the end of the input or a bad
// row; only the error text tells them apart. Rows after a bad one are therefore not returned. The
// line numbers run parallel to the rows.
std::vector<std::vector<std::string>> readAll(const std::string& text, std::string* error = nullptr,
                                              std::vector<std::uint64_t>* lines = nullptr) {
    // The stream reads straight from the text's buffer, so the text must live until fclose(). The
    // const_cast serves only the signature, as the mode is read-only. Passing the size lets NUL
    // bytes through.
    std::FILE* file = ::fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    CsvReader reader(file);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> fields;
    while (reader.next(fields)) {
        rows.push_back(fields);
        if (lines) {
            lines->push_back(reader.line());
        }
    }
    if (error) {
        *error = reader.error();
    }
    std::fclose(file);
    return rows;
}

TEST(MkdbCsv, QuotedFieldsKeepCommasAndQuotes) {
    std::vector<std::uint64_t> lines;
    // One text covers several rules: a comma inside quotes stays, a doubled quote becomes one, an
    // empty field is kept, and a last line without a line end is still a row. The CR LF pair
    // counts as one line end.
    const auto rows = readAll("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\",,x\nlast", nullptr, &lines);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"two", "", "x"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"last"}));
    EXPECT_EQ(lines, (std::vector<std::uint64_t>{1, 2, 3}));
}

// Listings never hold a line break: a quote left open ends with its line,
// which alone is bad, and the rows after it are read as they stand.
TEST(MkdbCsv, AQuotedFieldEndsWithItsLine) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string input = std::string("a1,b1") + end + "\"a2,b2" + end;
        for (int i = 3; i <= 200; ++i) input += "a" + std::to_string(i) + ",b" + std::to_string(i) + end;
        // The last line supplies a closing quote far below the open one. A reader that looked past
        // the line end for it would swallow the rows between, and the count below would fall
        // short.
        input += "\"closing\",b201" + std::string(end);
        std::FILE* file = ::fmemopen(input.data(), input.size(), "rb");
        CsvReader reader(file);
        std::vector<std::string> fields;
        ASSERT_TRUE(reader.next(fields));
        EXPECT_FALSE(reader.next(fields));
        EXPECT_EQ(reader.error(), "a quoted field is not closed on its line");
        EXPECT_EQ(reader.line(), 2u);
        int good = 1;
        while (reader.next(fields)) {
            ++good;
            EXPECT_EQ(reader.line(), static_cast<std::uint64_t>(good + 1));
        }
        EXPECT_EQ(reader.error(), "");
        EXPECT_EQ(good, 200);  // every line but the one with the stray quote
        // The call that finds the end leaves the fields empty instead of leaving the last row in
        // them.
        EXPECT_EQ(fields, (std::vector<std::string>{}));
        std::fclose(file);
    }
}

// Every row is "aN,bN"; a row's number is the line it starts on.
struct LineEndCase {
    const char* text;
    std::vector<std::uint64_t> lines;
};

const LineEndCase kLineEnds[] = {
    {"a1,b1\na2,b2\n", {1, 2}},
    {"a1,b1\r\na2,b2\r\n", {1, 2}},
    {"a1,b1\ra2,b2\ra3,b3", {1, 2, 3}},
    {"a1,b1\r\ra2,b2", {1, 3}},
    {"\"a1\",b1\r\"a2\",b2\r", {1, 2}},
    {"\xEF\xBB\xBF"
     "a1,b1\r\na2,b2",
     {1, 2}},
};

TEST(MkdbCsv, LinesEndInLfCrLfOrCrAndAByteOrderMarkIsSkipped) {
    for (const LineEndCase& c : kLineEnds) {
        std::vector<std::uint64_t> allLines;
        std::string error;
        const auto allRows = readAll(c.text, &error, &allLines);
        EXPECT_EQ(error, "") << c.text;
        std::vector<std::vector<std::string>> rows, expected;
        std::vector<std::uint64_t> lines;
        for (std::size_t i = 0; i < allRows.size(); ++i) {
            // A blank line comes back from the reader as a row with one empty field. It is left
            // out here together with its line number, so rows and numbers stay paired.
            if (allRows[i] != std::vector<std::string>{""}) {  // blank lines are the builder's to skip
                rows.push_back(allRows[i]);
                lines.push_back(allLines[i]);
            }
        }
        for (std::size_t i = 1; i <= c.lines.size(); ++i) {
            expected.push_back({"a" + std::to_string(i), "b" + std::to_string(i)});
        }
        EXPECT_EQ(rows, expected) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(MkdbCsv, MalformedQuotingIsAnError) {
    std::string error;
    // The quote may be cut off by a line end or by the end of the input, with the same error for
    // both. In the third text the quote does close, but a letter follows where the field should
    // have ended.
    readAll("a,\"open\nb,c\n", &error);
    EXPECT_EQ(error, "a quoted field is not closed on its line");
    readAll("a,\"open at the end", &error);
    EXPECT_EQ(error, "a quoted field is not closed on its line");
    readAll("\"closed\"x,y\n", &error);
    EXPECT_EQ(error, "text follows a closing quote");
}

TEST(MkdbCsv, ReadingGoesOnAfterAMalformedRowOnTheNextLine) {
    // The rest of the bad line, here y,1, must be skipped up to its line end, whichever of the
    // three styles that is. Otherwise it would come back as a row of its own before a2,b2.
    for (const char* text : {"\"x\"y,1\na2,b2\n", "\"x\"y,1\r\na2,b2\r\n", "\"x\"y,1\ra2,b2\r"}) {
        const std::string input = text;
        std::FILE* file = ::fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
        CsvReader reader(file);
        std::vector<std::string> fields;
        EXPECT_FALSE(reader.next(fields)) << text;
        EXPECT_EQ(reader.error(), "text follows a closing quote") << text;
        // ASSERT ends the test here, as the fields and line number checked next mean nothing if no
        // row was read.
        ASSERT_TRUE(reader.next(fields)) << text;
        EXPECT_EQ(fields, (std::vector<std::string>{"a2", "b2"})) << text;
        EXPECT_EQ(reader.line(), 2u) << text;
        std::fclose(file);
    }
}

// Each row is one CSV line, and the reason must match the whole message. Limits are tested from
// both sides where possible: house number 16777215 is accepted and 16777216 refused, phone 2000000
// is accepted and 1999999 refused.
struct RowCase {
    int format;
    const char* row;
    const char* reason;  // empty: accepted
};

// Columns: name,house,street,type,suffix,city,state,zip,area,phone,kind,employee,pub,sic
const RowCase kRows[] = {
    {2, "smith john,12,main,st,apt 1,salem,ny,12345,518,5551234,b,,5,5812 5813", ""},
    {2, "SMITH JOHN,,MAIN,,,SALEM,NY,12345,518,2000000,R,,5,", ""},
    {1, "SMITH JOHN,16777215,MAIN,ST,,SALEM,NY,12345,518,9999999,R,0,,", ""},
    {3, "TREMBLAY LUC,5,YONGE,RUE,,TORONTO,ON,M5V2T6,416,3334444,R,0,4,", ""},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5", "expected 14 fields, found 13"},
    {2, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,",
     "name is longer than 31 characters"},
    {2, ",12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,", "name is empty"},
    {2, "J\xc9R\xd4ME,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,", "name holds a character that cannot be stored"},
    {1, "ACME PLUMBING,12,MAIN,ST,,SALEM,NY,12345,518,5551234,B,9,,1711",
     "business listing, but a format-1 database holds residential listings only"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,1999999,R,0,5,",
     "phone must be a 7-digit number from 2000000 to 9999999"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,555-1234,R,0,5,",
     "phone must be a 7-digit number from 2000000 to 9999999"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,51,5551234,R,0,5,", "area code must be 3 digits"},
    {2, "SMITH JOHN,16777216,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,",
     "house number is not a number from 0 to 16777215"},
    {2, "SMITH JOHN,12A,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,", "house number is not a number from 0 to 16777215"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,1234,518,5551234,R,0,5,", "zip must be 5 digits"},
    {3, "SMITH JOHN,12,MAIN,ST,,SALEM,ON,M5V2T,416,5551234,R,0,5,", "postal code must be 6 letters and digits"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,N,12345,518,5551234,R,0,5,", "state must be two letters"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM BY THE SEA,NY,12345,518,5551234,R,0,5,", "city is longer than 15 characters"},
    {2, "SMITH JOHN,12,MAIN,ST,,,NY,12345,518,5551234,R,0,5,", "city is empty"},
    {2, "SMITH JOHN,12,MARTIN LUTHER KING JUNIOR PARK,BLVD,,SALEM,NY,12345,518,5551234,R,0,5,",
     "street with its street type is longer than 31 characters"},
    {2, "SMITH JOHN,12,MAIN,ST,APT 12345,SALEM,NY,12345,518,5551234,R,0,5,", "suffix is longer than 7 characters"},
    {1, "SMITH JOHN,12,MAIN,ST,,ST. PAUL,MN,55101,612,5551234,R,0,,",
     "city holds a character other than A-Z, 0-9, blank and '-'"},
    {1, "SMITH JOHN,12,O'HARA,ST,,SALEM,NY,12345,518,5551234,R,0,,",
     "street holds a character other than A-Z, 0-9, blank, ',' and '-'"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,X,0,5,", "kind must be B or R"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,3,5,", "employee code of a residential listing must be 0"},
    {2, "ACME,12,MAIN,ST,,SALEM,NY,12345,518,5551234,B,0,5,",
     "employee code 0 marks a residential listing, but the kind is B"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,,", ""},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,X,", ""},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,95,", "publication year code must be one character"},
    {2, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,5812", "residential listing with SIC codes"},
    {2, "ACME,12,MAIN,ST,,SALEM,NY,12345,518,5551234,B,9,5,1111 2222 3333 4444 5555",
     "SIC text is longer than 23 characters"},
    // A double quote in any text would break the Delimited ASCII line.
    {2, "SMITH\"S BAKERY,12,MAIN,ST,,SALEM,NY,12345,518,5551234,B,9,5,", "name holds a double quote"},
    {2, "\"SMITH\"\"S BAKERY\",12,MAIN,ST,,SALEM,NY,12345,518,5551234,B,9,5,", "name holds a double quote"},
    {3, "SMITH,12,MAIN,ST,,SA\"EM,ON,M5V2T6,416,5551234,B,9,5,", "city holds a double quote"},
    {2, "SMITH,12,\"MAIN\"\"\",ST,,SALEM,NY,12345,518,5551234,B,9,5,",
     "street with its street type holds a double quote"},
    {2, "SMITH,12,MAIN,S\"T,,SALEM,NY,12345,518,5551234,B,9,5,", "street with its street type holds a double quote"},
    {2, "SMITH,12,MAIN,ST,APT\"1,SALEM,NY,12345,518,5551234,B,9,5,", "suffix holds a double quote"},
    {2, "SMITH,12,MAIN,ST,,SALEM,NY,12345,518,5551234,B,9,5,5812\"", "SIC text holds a double quote"},
    {1, "SMITH\"S,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,,", "name holds a double quote"},
    // Format 1 stores none of the last three columns and checks them all
    // the same, so nothing is dropped without a word.
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,,,", ""},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,3,,", "employee code of a residential listing must be 0"},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,00,,", "employee code must be one digit"},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,5,", ""},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,95,", "publication year code must be one character"},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,,5812", "residential listing with SIC codes"},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,\t,,", "employee code must be one digit"},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,\t,", "publication year code must be one character"},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,\xc3\xa9,",
     "publication year code must be one character"},
    {1, "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,0,,\xc3\xa9",
     "SIC text holds a character that cannot be stored"},
};

// A NUL byte cannot stand in the table above.
TEST(MkdbInput, Format1RefusesANulInTheColumnsItDoesNotStore) {
    // The prefix fills the first eleven columns with valid values, so each case below can fail
    // only in employee code, publication or SIC, the three that follow.
    const std::string prefix = "SMITH JOHN,12,MAIN,ST,,SALEM,NY,12345,518,5551234,R,";
    // The NUL is added as a string of length one, because a literal given as a plain char pointer
    // would end at it. The pairs hold std::string for the row so that its full length reaches the
    // reader.
    const std::pair<std::string, const char*> cases[] = {
        {prefix + std::string(1, '\0') + ",,", "employee code must be one digit"},
        {prefix + "0," + std::string(1, '\0') + ",", "publication year code must be one character"},
        {prefix + "0,," + std::string(1, '\0'), "SIC text holds a character that cannot be stored"},
    };
    for (const auto& [row, reason] : cases) {
        // The row is copied out of the vector that readAll() returns, which is gone after this
        // statement; a reference to it would dangle.
        auto fields = readAll(row)[0];
        InputListing listing;
        EXPECT_EQ(parseListing(fields, DatabaseFormat::Residential, listing), reason);
    }
}

TEST(MkdbInput, RowsAreUpperCasedCheckedAndRejectedWithAReason) {
    for (const RowCase& c : kRows) {
        // Each row must get through the CSV reader, since taking the first row needs one to exist.
        // A quote in the middle of an unquoted field is plain text to the reader, so it is
        // parseListing() that refuses it.
        auto fields = readAll(c.row)[0];
        InputListing listing;
        EXPECT_EQ(parseListing(fields, static_cast<DatabaseFormat>(c.format), listing), c.reason) << c.row;
    }
}

TEST(MkdbInput, DefaultsAndJoinedStreetOfFormat1) {
    // Both parts fill the same listing. The second call must therefore overwrite what the first
    // one set: the employee code goes from 9 to 0 and the street type from ST to empty.
    InputListing listing;
    // House number, suffix and employee code are left empty here. An empty house number is stored
    // as 0, and the lower-case texts come out in capitals.
    auto business = readAll("acme,,main,st,,salem,ny,12345,518,5551234,B,,5,1711")[0];
    ASSERT_EQ(parseListing(business, DatabaseFormat::ZipCoded, listing), "");
    EXPECT_EQ(listing.name, "ACME");
    EXPECT_EQ(listing.houseNumber, 0u);
    EXPECT_EQ(listing.employeeCode, '9');  // empty means unknown for a business
    EXPECT_EQ(listing.street, "MAIN");
    EXPECT_EQ(listing.streetType, "ST");

    // The employee code is empty again, but for a residential listing that gives 0, the only code
    // this kind may have.
    auto residential = readAll("smith john,7,main,st,,salem,ny,12345,518,5551234,R,,,")[0];
    ASSERT_EQ(parseListing(residential, DatabaseFormat::Residential, listing), "");
    EXPECT_EQ(listing.employeeCode, '0');
    EXPECT_EQ(listing.street, "MAIN ST");  // format 1 stores one street text
    EXPECT_EQ(listing.streetType, "");
}

}  // namespace
}  // namespace vx::mkdb
