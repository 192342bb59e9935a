#include "tools/mkdb/input_listing.h"

#include <string_view>

#include "base/strings.h"
#include "search/database/file_format.h"
#include "search/listing_record.h"

namespace vx::mkdb {

namespace {

enum Column { Name, House, Street, StreetType, Suffix, City, State, Zip, Area, Phone, Kind, Employee, Pub, Sic };

// The longest texts a listing decodes into: each field of the record holds
// its text and a NUL.
constexpr std::size_t kMaxName = sizeof(ListingRecord::name) - 1;
constexpr std::size_t kMaxCity = sizeof(ListingRecord::city) - 1;
constexpr std::size_t kMaxStreet = sizeof(ListingRecord::street) - 1;
constexpr std::size_t kMaxSuffix = sizeof(ListingRecord::suffix) - 1;
constexpr std::size_t kMaxSic = sizeof(ListingRecord::sicCodes) - 1;

void upperCase(std::string& text) {
    for (char& c : text) c = upperAscii(c);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// Stored texts are 7-bit: names and inline texts use the top bit as a
// marker, and NUL ends the table texts.
bool printable(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) {
            return false;
        }
    }
    return true;
}

// The characters that format 1 can pack into its address table.
bool packable(std::string_view text) {
    for (char c : text) {
        if (!(c == ' ' || c == ',' || c == '-' || isDigit(c) || isLetter(c))) {
            return false;
        }
    }
    return true;
}

std::string checkText(std::string_view label, std::string_view text, std::size_t maxLength) {
    if (text.size() > maxLength) {
        return std::string(label) + " is longer than " + std::to_string(maxLength) + " characters";
    }
    if (!printable(text)) {
        return std::string(label) + " holds a character that cannot be stored";
    }
    // The Delimited ASCII layout writes every text between double quotes
    // without escaping, so a quote inside would break the line for every
    // reader of an export.
    if (text.find('"') != std::string_view::npos) {
        return std::string(label) + " holds a double quote";
    }
    return {};
}

std::string joinStreet(const std::string& street, const std::string& type) {
    if (street.empty()) {
        return type;
    }
    if (type.empty()) {
        return street;
    }
    return street + ' ' + type;
}

std::string checkAddress(std::vector<std::string>& f, DatabaseFormat format, InputListing& listing) {
    std::string reason;
    if (f[City].empty()) {
        return "city is empty";
    }
    if (!(reason = checkText("city", f[City], kMaxCity)).empty()) {
        return reason;
    }
    const std::string joined = joinStreet(f[Street], f[StreetType]);
    if (!(reason = checkText("street with its street type", joined, kMaxStreet)).empty()) {
        return reason;
    }
    if (!(reason = checkText("suffix", f[Suffix], kMaxSuffix)).empty()) {
        return reason;
    }
    if (f[State].size() != kStateLength || !isLetter(f[State][0]) || !isLetter(f[State][1])) {
        return "state must be two letters";
    }
    if (format == DatabaseFormat::PostalCoded) {
        bool ok = f[Zip].size() == kPostalCodeLength;
        for (char c : f[Zip]) {
            ok = ok && (isDigit(c) || isLetter(c));
        }
        if (!ok) {
            return "postal code must be 6 letters and digits";
        }
    } else if (f[Zip].size() != kZipLength || !allDigits(f[Zip])) {
        return "zip must be 5 digits";
    }
    if (format == DatabaseFormat::Residential) {
        // The address table packs city, zip and street into 40 symbols, and
        // the comma separates the city from the zip.
        if (f[City].find(',') != std::string::npos || !packable(f[City])) {
            return "city holds a character other than A-Z, 0-9, blank and '-'";
        }
        if (!packable(joined)) {
            return "street holds a character other than A-Z, 0-9, blank, ',' and '-'";
        }
        listing.street = joined;
        listing.streetType.clear();
    } else {
        listing.street = f[Street];
        listing.streetType = f[StreetType];
    }
    listing.city = f[City];
    listing.state = f[State];
    listing.zip = f[Zip];
    listing.suffix = f[Suffix];
    return {};
}

std::string checkNumbers(const std::vector<std::string>& f, InputListing& listing) {
    const std::string& house = f[House];
    if (house.empty()) {
        listing.houseNumber = 0;
    } else if (house.size() > 8 || !allDigits(house) || std::stoul(house) > kLargestHouseNumber) {
        return "house number is not a number from 0 to 16777215";
    } else {
        listing.houseNumber = static_cast<std::uint32_t>(std::stoul(house));
    }
    if (f[Area].size() != kAreaCodeLength || !allDigits(f[Area])) {
        return "area code must be 3 digits";
    }
    listing.areaCode = f[Area];
    const std::string& phone = f[Phone];
    if (phone.size() != 7 || !allDigits(phone) || std::stoul(phone) < kPhoneBase) {
        return "phone must be a 7-digit number from 2000000 to 9999999";
    }
    listing.phone = static_cast<std::uint32_t>(std::stoul(phone));
    return {};
}

std::string checkKind(const std::vector<std::string>& f, DatabaseFormat format, InputListing& listing) {
    if (f[Kind] != "B" && f[Kind] != "R") {
        return "kind must be B or R";
    }
    listing.business = f[Kind] == "B";
    if (format == DatabaseFormat::Residential && listing.business) {
        return "business listing, but a format-1 database holds residential listings only";
    }
    const std::string& employee = f[Employee];
    if (employee.empty()) {
        listing.employeeCode = listing.business ? '9' : kResidentialEmployeeCode;
    } else if (employee.size() != 1 || !isDigit(employee[0])) {
        return "employee code must be one digit";
    } else {
        listing.employeeCode = employee[0];
    }
    if (!listing.business && listing.employeeCode != kResidentialEmployeeCode) {
        return "employee code of a residential listing must be 0";
    }
    if (listing.business && listing.employeeCode == kResidentialEmployeeCode) {
        return "employee code 0 marks a residential listing, but the kind is B";
    }
    // Usually a year digit; the table stores any one character (or none),
    // and the reader shows a format-2 code that is not a digit as 4.
    if (f[Pub].size() > 1 || !printable(f[Pub])) {
        return "publication year code must be one character";
    }
    listing.pubYearCode = f[Pub].empty() ? '\0' : f[Pub][0];
    std::string reason = checkText("SIC text", f[Sic], kMaxSic);
    if (!reason.empty()) {
        return reason;
    }
    if (!listing.business && !f[Sic].empty()) {
        return "residential listing with SIC codes";
    }
    listing.sicCodes = f[Sic];
    // Format 1 stores no publication year. The column is checked all the
    // same, so a bad value is never dropped without a word; its listings are
    // residential, so employee code and SIC text are already 0 and empty.
    if (format == DatabaseFormat::Residential) {
        listing.pubYearCode = 0;
    }
    return {};
}

}  // namespace

std::string parseListing(std::vector<std::string>& f, DatabaseFormat format, InputListing& listing) {
    if (f.size() != kColumnCount) {
        return "expected " + std::to_string(kColumnCount) + " fields, found " + std::to_string(f.size());
    }
    for (auto& field : f) {
        upperCase(field);
    }
    if (f[Name].empty()) {
        return "name is empty";
    }
    std::string reason = checkText("name", f[Name], kMaxName);
    if (reason.empty()) {
        listing.name = f[Name];
        reason = checkNumbers(f, listing);
    }
    if (reason.empty()) {
        reason = checkAddress(f, format, listing);
    }
    if (reason.empty()) {
        reason = checkKind(f, format, listing);
    }
    return reason;
}

}  // namespace vx::mkdb
