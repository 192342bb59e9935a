#include "search/query/search_form.h"

#include <cstring>

#include "base/latin_folding.h"
#include "base/phone_number.h"
#include "base/strings.h"
#include "search/query/address_text.h"

namespace vx {

namespace {

constexpr const char* kCityCharacters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kStateCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kZipCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The row holds digits: what people write between them ("(514) 555-1234")
// is not taken as it is typed or pasted, and the search form drops a
// leading 1 (see phoneRowDigits).
constexpr const char* kPhoneCharacters = "0123456789";
constexpr std::string_view kPhoneSeparators = " -./()+";
constexpr const char* kSicCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Text fields store the characters 0x20 to 0x7F; an empty allowed set
// means all of them.
bool typeable(char c) {
    auto code = static_cast<unsigned char>(c);
    return code >= 0x20 && code <= 0x7F;
}

}  // namespace

FormRowRule formRowRule(FormRow row) {
    switch (row) {
    case FormRow::Name: return {28, ""};
    case FormRow::City: return {13, kCityCharacters};
    case FormRow::State: return {2, kStateCharacters};
    case FormRow::Address: return {40, ""};
    case FormRow::Zip: return {9, kZipCharacters};
    case FormRow::Phone: return {10, kPhoneCharacters};
    case FormRow::Limit: return {0, ""};
    case FormRow::Sic: return {5, kSicCharacters};
    }
    return {0, ""};
}

bool formRowAccepts(FormRow row, char c) {
    if (row == FormRow::Limit) return false;
    c = upperAscii(c);
    if (!typeable(c)) return false;
    const char* allowed = formRowRule(row).allowed;
    return *allowed == '\0' || std::strchr(allowed, c) != nullptr;
}

std::optional<std::string> typedFormText(FormRow row, std::string_view text) {
    std::string typed;
    typed.reserve(text.size());
    for (char c : text) {
        if (!formRowAccepts(row, c)) return std::nullopt;
        typed.push_back(upperAscii(c));
    }
    return typed;
}

FormRowText foldedFormText(FormRow row, std::string_view utf8) {
    const std::string quoted = "'" + std::string(utf8) + "'";
    auto refused = [&](char32_t character) {
        return FormRowText{std::nullopt,
                           quoted + " holds " + describeCharacter(character) + ", which the form does not take"};
    };
    // Character by character, so that the one refused can be named whether
    // it has no folding or folds to letters the row does not take.
    std::string typed;
    while (!utf8.empty()) {
        const Utf8Character character = decodeUtf8(utf8);
        if (character.length == 0) return {std::nullopt, quoted + " is not UTF-8 text"};
        utf8.remove_prefix(character.length);
        const std::optional<std::string_view> folded = foldLatin(character.codePoint);
        if (!folded) return refused(character.codePoint);
        for (char c : *folded) {
            if (!formRowAccepts(row, c)) return refused(character.codePoint);
            typed.push_back(upperAscii(c));
        }
    }
    return {typed, {}};
}

std::optional<std::string> phoneRowDigits(std::string_view text) {
    const PhoneNumber number = normalisePhoneNumber(text);
    if (number.ok()) return number.digits;
    // Not a whole number: the leading digits of one ("514", "514 555").
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else if (kPhoneSeparators.find(c) == std::string_view::npos) {
            return std::nullopt;
        }
    }
    // No area code begins with 1: a leading 1 is the country code.
    if (!digits.empty() && digits.front() == '1') digits.erase(0, 1);
    if (digits.size() > 10) digits.resize(10);
    return digits;
}

ListingRecord buildQuery(const SearchFormTexts& form) {
    ListingRecord query;
    query.clear();
    setField(query.name, form.name);
    setField(query.city, form.city);
    setField(query.state, form.state);
    setField(query.zip, form.zip);
    setField(query.phone, phoneRowDigits(form.phone).value_or(std::string()));
    setField(query.sicCodes, form.sic);
    parseAddressText(form.address, query);
    switch (form.limit) {
    case LimitChoice::All: break;
    case LimitChoice::Business: query.listingCode[0] = 'B'; break;
    case LimitChoice::Residential: query.listingCode[0] = 'R'; break;
    }
    return query;
}

}  // namespace vx
