#include "search/listing_record.h"

#include <gtest/gtest.h>

#include "search/record_source.h"

namespace vx {
namespace {

ListingRecord listing(const char* name, const char* phone, const char* city, const char* street, std::uint32_t house,
                      const char* suffix) {
    ListingRecord r;
    r.clear();
    setField(r.name, name);
    setField(r.phone, phone);
    setField(r.city, city);
    setField(r.street, street);
    r.setHouseNumber(house);
    setField(r.suffix, suffix);
    return r;
}

int sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareListings, OrderOfTheFields) {
    const ListingRecord base = listing("SMITH JOHN", "2125551234", "NEW YORK", "MAIN ST", 10, "APT 1");
    struct Case {
        const char* what;
        ListingRecord other;
        int sign;  // of compareListings(base, other)
    } cases[] = {
        {"same listing", base, 0},
        {"name first", listing("SMITH JOHNNY", "1115551234", "A", "A", 1, ""), -1},
        {"names unsigned", listing("SMITH JOH\xC9", "1115551234", "A", "A", 1, ""), -1},
        {"empty name sorts first", listing("", "9995551234", "Z", "Z", 99, "Z"), 1},
        {"area code before city", listing("SMITH JOHN", "2135551234", "A", "A", 1, ""), -1},
        {"city before street", listing("SMITH JOHN", "2120000000", "NEW YORKER", "A", 1, ""), -1},
        {"street before house", listing("SMITH JOHN", "2120000000", "NEW YORK", "MAIN", 99, ""), 1},
        {"house 0 before 1", listing("SMITH JOHN", "2120000000", "NEW YORK", "MAIN ST", 0, "Z"), 1},
        {"house by number", listing("SMITH JOHN", "2120000000", "NEW YORK", "MAIN ST", 9, "Z"), 1},
        // House numbers compare by their signed 32-bit difference: one more
        // than 2^31 above the other sorts before it.
        {"house by signed difference", listing("SMITH JOHN", "2120000000", "NEW YORK", "MAIN ST", 0x90000000u, "Z"), 1},
        {"suffix before phone", listing("SMITH JOHN", "2120000000", "NEW YORK", "MAIN ST", 10, "APT 2"), -1},
        {"phone last", listing("SMITH JOHN", "2125551235", "NEW YORK", "MAIN ST", 10, "APT 1"), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(compareListings(base, c.other)), c.sign) << c.what;
        EXPECT_EQ(sign(compareListings(c.other, base)), -c.sign) << c.what;
    }
}

TEST(CompareListings, PositionsAndCodesTakeNoPart) {
    ListingRecord a = listing("SMITH", "2125551234", "NY", "MAIN", 1, "");
    ListingRecord b = a;
    b.setRecordNumber(77);
    b.setSourceIndex(3);
    b.setSourcePosition(4, 12);
    b.valid = 1;
    setField(b.listingCode, "B");
    setField(b.employeeCode, "5");
    setField(b.pubYearCode, "9");
    setField(b.sicCodes, "5812");
    EXPECT_EQ(compareListings(a, b), 0);

    ListingRecord cleared, alsoCleared;
    cleared.clear();
    alsoCleared.clear();
    EXPECT_EQ(compareListings(cleared, alsoCleared), 0);
    EXPECT_LT(compareListings(cleared, a), 0);
}

TEST(ListingRecord, FieldsAreCutToFit) {
    ListingRecord r;
    r.clear();
    setField(r.name, std::string(40, 'N'));
    EXPECT_EQ(std::strlen(r.name), 31u);
    setField(r.street, std::string(31, 'S'));
    EXPECT_EQ(std::strlen(r.street), 31u);
    EXPECT_EQ(r.street[31], '\0');
}

bool escapeWaiting() { return true; }
bool otherKeyWaiting() { return false; }

TEST(EscapeCheck, AsksTheInstalledCheck) {
    EXPECT_FALSE(escapePressed());  // nothing installed: no key ever waits
    setEscapeCheck(escapeWaiting);
    EXPECT_TRUE(escapePressed());
    setEscapeCheck(otherKeyWaiting);
    EXPECT_FALSE(escapePressed());
    setEscapeCheck(nullptr);
    EXPECT_FALSE(escapePressed());
}

}  // namespace
}  // namespace vx
