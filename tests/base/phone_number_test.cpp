/*
 * Tests the reading of North American phone numbers in their usual spellings into ten bare digits.
 * normalisePhoneNumber takes the text and an optional area code, which is used only when the text
 * has seven digits. A refused number has empty digits and a problem text instead.
 */
#include <gtest/gtest.h>

#include "base/phone_number.h"

namespace vx {
namespace {

TEST(PhoneNumber, ReadsTheCommonForms) {
    struct Case {
        const char* text;
        // Must be exactly three digits to be of use: "51" and "5a4" leave a seven-digit number
        // refused.
        const char* areaCode;
        const char* digits;  // empty: refused
    } cases[] = {
        {"(514) 555-1234", "", "5145551234"},
        {"514.555.1234", "", "5145551234"},
        {"514-555-1234", "", "5145551234"},
        {"514 555 1234", "", "5145551234"},
        {"+1 514 555 1234", "", "5145551234"},
        {"+1 (514) 555-1234", "", "5145551234"},
        {"1-514-555-1234", "", "5145551234"},
        {"15145551234", "", "5145551234"},
        {"5145551234", "", "5145551234"},
        {"514/555-1234", "", "5145551234"},
        {"  5145551234  ", "", "5145551234"},
        // Seven digits take the area code given beside them.
        {"555-1234", "514", "5145551234"},
        {"5551234", "212", "2125551234"},
        // Ten digits keep their own area code.
        {"(212) 555-1234", "514", "2125551234"},
        // Refused.
        {"555-1234", "", ""},
        {"555-1234", "51", ""},
        {"555-1234", "5a4", ""},
        {"", "", ""},
        {"---", "", ""},
        {"514-555-123", "", ""},
        {"514-555-12345", "", ""},
        {"25145551234", "", ""},       // eleven digits, not after a 1
        {"+44 20 7946 0958", "", ""},  // not North American
        {"+5145551234", "", ""},
        {"514-555-1234 x12", "", ""},
        {"514+555-1234", "", ""},
        {"++1 514 555 1234", "", ""},
        {"514555123412345678901234", "", ""},
    };
    for (const Case& c : cases) {
        const PhoneNumber number = normalisePhoneNumber(c.text, c.areaCode);
        EXPECT_EQ(number.digits, c.digits) << c.text << " / " << c.areaCode;
        EXPECT_EQ(number.ok(), !number.digits.empty());
        // Digits and problem exclude each other, so a caller can test ok() and then rely on the
        // matching field.
        EXPECT_EQ(number.problem.empty(), number.ok()) << c.text;
    }
}

TEST(PhoneNumber, SplitsIntoAreaCodeAndNumber) {
    // The leading three digits are the area code and the other seven the local number, without
    // punctuation.
    const PhoneNumber number = normalisePhoneNumber("(514) 555-1234");
    EXPECT_EQ(number.areaCode(), "514");
    EXPECT_EQ(number.local(), "5551234");
}

TEST(PhoneNumber, SaysWhySevenDigitsAreNotEnough) {
    EXPECT_EQ(normalisePhoneNumber("555-1234").problem, "has seven digits and no area code");
}

}  // namespace
}  // namespace vx
