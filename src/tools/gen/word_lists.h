// The words synthetic listings are made of. Surnames come roughly in order
// of how common they are, so that picking them by rank gives a realistic
// spread. Street and town words use only letters, digits and blanks, which
// every database format can store.
#pragma once

#include <span>
#include <string_view>

namespace vx::gen {

struct Region {
    std::string_view code;  // state or province
    std::span<const std::string_view> areaCodes;
    std::span<const std::string_view> postalPrefixes;  // zip prefixes or first letters
};

// The small vocabulary's names.
std::span<const std::string_view> surnames();
std::span<const std::string_view> givenNames();
// Surnames spelt with an apostrophe, a blank or a hyphen, which the census
// lists (letters only) do not hold.
std::span<const std::string_view> markedSurnames();
// Common French-Canadian surnames, the most common first.
std::span<const std::string_view> frenchCanadianSurnames();
std::span<const std::string_view> businessWords();  // paired with sicCodes()
std::span<const std::string_view> sicCodes();
std::span<const std::string_view> businessTails();
std::span<const std::string_view> streetNames();
std::span<const std::string_view> streetTypes();
std::span<const std::string_view> canadianStreetTypes();
std::span<const std::string_view> townNames();
std::span<const std::string_view> townPrefixes();
std::span<const std::string_view> townSuffixes();
std::span<const std::string_view> suffixes();
std::span<const Region> states();
std::span<const Region> provinces();

}  // namespace vx::gen
