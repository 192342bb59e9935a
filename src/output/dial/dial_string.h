// What is sent to the modem for a listing: the dialling pattern that applies
// to its number, the pattern filled in with the number's digits, and the
// Hayes command around it.
#pragma once

#include <string>
#include <string_view>

#include "output/settings/program_settings.h"
#include "search/listing_record.h"

namespace vx {

// The longest dial string; a pattern that expands beyond it is cut there.
inline constexpr std::size_t kMaxDialString = 127;

// Another area code than the user's own: the out-of-area pattern. In the own
// area: the local pattern when it is the same as the same-area one, else the
// local pattern when the listing's exchange occurs anywhere in the local
// exchanges, else the same-area pattern.
std::string_view dialPattern(const DialSettings& settings, const ListingRecord& listing);

// "#" stands for the seven digits of exchange and line, "A" for the three of
// the area code; every other character is copied (digits are dialled, a
// comma pauses). At most kMaxDialString characters.
std::string dialString(std::string_view pattern, const char* phone);

// Carriage return, "ATTD" (attention, tone, dial), the dial string, carriage
// return.
std::string modemCommand(std::string_view dialString);

// The number as it is shown while dialling: "800-555-1234".
std::string phoneText(const char* phone);

}  // namespace vx
