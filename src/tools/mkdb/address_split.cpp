/*
 * Cuts an upper-case address into house number, street, street type and unit, or takes only the
 * type off a street name. Both entry points break the text into words that are views into the
 * caller's string and ask standardStreetType about the last street word. splitAddress works from
 * the outside in: leading digits first, then the unit, which fixes where the street ends, then the
 * type before it. It rebuilds the street from words, while splitStreetType cuts it out of the
 * original text.
 */
#include "tools/mkdb/address_split.h"

#include <optional>
#include <vector>

#include "tools/mkdb/street_types.h"

namespace vx::mkdb {

namespace {

// The words point into text, so they must not outlive it; splitStreetType also relies on this to
// find a word's offset.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        // After the last word find gives npos, which is brought down to the text's size so that
        // the loop ends.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// A word as a list entry is compared: without the comma or full stop that
// may follow it ("ST.", "MAIN ST, APT 4").
std::string_view bare(std::string_view word) {
    while (!word.empty() && (word.back() == ',' || word.back() == '.')) word.remove_suffix(1);
    return word;
}

// Joins words[from..to), without to itself, by single blanks; an empty range gives an empty text.
std::string joined(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        text += text.empty() ? "" : " ";
        text += words[i];
    }
    // The comma that ended the street before a unit is no part of it.
    while (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

bool allDigits(std::string_view word) {
    // A lone comma is empty once bare, and would otherwise pass as a number.
    if (word.empty()) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Designators that a unit number follows, with their abbreviations.
std::optional<std::string_view> unitDesignator(std::string_view word) {
    struct Designator {
        std::string_view spelling;
        std::string_view abbreviation;
    };
    static constexpr Designator kDesignators[] = {
        {"APT", "APT"},   {"APARTMENT", "APT"}, {"STE", "STE"},   {"SUITE", "STE"},       {"UNIT", "UNIT"},
        {"FL", "FL"},     {"FLOOR", "FL"},      {"RM", "RM"},     {"ROOM", "RM"},         {"LOT", "LOT"},
        {"BLDG", "BLDG"}, {"BUILDING", "BLDG"}, {"DEPT", "DEPT"}, {"DEPARTMENT", "DEPT"},
    };
    for (const Designator& d : kDesignators) {
        if (d.spelling == word) return d.abbreviation;
    }
    return std::nullopt;
}

// Units that stand alone, at the end of the address.
std::optional<std::string_view> standaloneUnit(std::string_view word) {
    if (word == "BSMT" || word == "BASEMENT") return std::string_view("BSMT");
    if (word == "REAR") return std::string_view("REAR");
    return std::nullopt;
}

// Where the unit starts among words[from..], and the suffix it gives.
std::size_t findUnit(const std::vector<std::string_view>& words, std::size_t from, std::string& suffix) {
    // The first match takes all words to the end, and only its own designator is abbreviated:
    // "BUILDING 2 SUITE 5" gives "BLDG 2 SUITE 5".
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::string_view word = bare(words[i]);
        if (!word.empty() && word.front() == '#') {
            std::string number(word.substr(1));
            // Later words join the number, so "# 4" gives "#4" and "#4 B" stays "#4 B".
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                number += (number.empty() ? "" : " ") + std::string(bare(words[j]));
            }
            if (number.empty()) {
                continue;
            }
            suffix = "#" + number;
            return i;
        }
        // A designator with nothing after it is left in the street.
        if (const auto designator = unitDesignator(word); designator && i + 1 < words.size()) {
            suffix = std::string(*designator);
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                const std::string_view part = bare(words[j]);
                // "APT #4" is APT 4.
                suffix += " " + std::string(!part.empty() && part.front() == '#' ? part.substr(1) : part);
            }
            return i;
        }
        if (const auto unit = standaloneUnit(word); unit && i + 1 == words.size()) {
            suffix = std::string(*unit);
            return i;
        }
    }
    // No unit: the street runs to the last word, and suffix is untouched.
    return words.size();
}

}  // namespace

AddressParts splitAddress(std::string_view address) {
    AddressParts parts;
    const std::vector<std::string_view> words = wordsOf(address);
    std::size_t first = 0;
    if (!words.empty() && allDigits(bare(words[0]))) {
        parts.houseNumber = std::string(bare(words[0]));
        first = 1;
    }
    // A unit needs a street word before it: "UNIT 4" alone is no unit.
    const std::size_t unit = findUnit(words, first + 1, parts.suffix);
    // Two words are needed, a name and a type. "12 MAIN ST APT 4" has first 1 and unit 3, so ST is
    // the type and MAIN the street; "12 ST" keeps ST as its street.
    if (unit - first >= 2) {
        if (const auto type = standardStreetType(bare(words[unit - 1]))) {
            parts.streetType = std::string(*type);
            parts.street = joined(words, first, unit - 1);
            return parts;
        }
    }
    parts.street = joined(words, first, unit);
    return parts;
}

StreetParts splitStreetType(std::string_view street, bool onlyAbbreviations) {
    StreetParts parts;
    const std::vector<std::string_view> words = wordsOf(street);
    if (words.size() >= 2) {
        // The raw word is tested here, because dropping its comma or full stop would keep the
        // joined parts from giving the text back.
        const std::string_view last = onlyAbbreviations ? words.back() : bare(words.back());
        const auto type = standardStreetType(last);
        if (type && (!onlyAbbreviations || *type == last)) {
            parts.streetType = std::string(*type);
            // For "OLD MILL RD" this is 9, and the text before it keeps its inner blanks as
            // written.
            const std::size_t lastStart = static_cast<std::size_t>(words.back().data() - street.data());
            std::string_view rest = street.substr(0, lastStart);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == ',')) rest.remove_suffix(1);
            parts.street = std::string(rest);
            return parts;
        }
    }
    parts.street = std::string(street);
    return parts;
}

}  // namespace vx::mkdb
