// The search form's rows as data: what each row accepts, and how the texts
// of all eight rows become one query record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/listing_record.h"

namespace vx {

enum class FormRow : std::uint8_t { Name, City, State, Address, Zip, Phone, Limit, Sic };

// What a text row of the form takes from the keyboard.
struct FormRowRule {
    std::uint32_t maxLength;  // the field's capacity
    const char* allowed;      // allowed characters; empty: every printable one
};

// The rule of a text row (the Limit row is a choice and has none).
FormRowRule formRowRule(FormRow row);

// True when typing c into the row would store it: letters are upper-cased
// first, then tested against the row's allowed characters.
bool formRowAccepts(FormRow row, char c);

// A text as the row would hold it when typed in: letters a-z become A-Z.
// Nothing else is changed, so a leading blank (search inside the name) and
// trailing blanks stay. Gives nullopt when the row refuses a character.
std::optional<std::string> typedFormText(FormRow row, std::string_view text);

// A text given in UTF-8 (a command line) as the row would hold it: every
// character folded as the databases store text (a-z upper-cased, É -> E,
// ß -> SS, ...), then checked as typedFormText checks it. Without a text,
// refusal says why, naming the first character that is refused ("'TÔKYO™'
// holds '™' (U+2122), which the form does not take").
struct FormRowText {
    std::optional<std::string> text;
    std::string refusal;
};
FormRowText foldedFormText(FormRow row, std::string_view utf8);

enum class LimitChoice : std::uint8_t { All = 0, Business = 1, Residential = 2 };

// The texts of the eight rows, as the fields give them. Every member has a
// default, so a designated initializer may name only the rows it fills.
struct SearchFormTexts {
    std::string name{};
    std::string city{};
    std::string state{};
    std::string address{};
    std::string zip{};
    std::string phone{};
    LimitChoice limit = LimitChoice::All;
    std::string sic{};
};

// The query record of a form search: a cleared record with each text cut
// to its field (name 31, city 15, state 2, zip 9, phone 10, SIC 24), the
// address split by parseAddressText, and the Limit as B, R or nothing.
// What the Tel. No. row searches for: the ten digits of a number written
// in a common form ("(514) 555-1234", "+1 514 555 1234"), or the leading
// digits of one ("514"), without the leading 1 of the country code; none
// for a text with other characters than digits and separators.
std::optional<std::string> phoneRowDigits(std::string_view text);

ListingRecord buildQuery(const SearchFormTexts& form);

}  // namespace vx
