/*
 * Turns the text of a state field into a stored code in steps: two bytes pass straight through,
 * other text is stripped of stops, hyphens and surplus blanks and tried as a code, and last it is
 * looked up as a full name. Text that no step recognises comes back untouched. Letters are
 * compared exactly as given, so the caller folds them to capitals first.
 */
#include "tools/mkdb/region_codes.h"

#include <unordered_map>

namespace vx::mkdb {

namespace {

struct Region {
    std::string_view name;
    std::string_view code;
};

// Names must be spelt as comparable() leaves them, without full stops or hyphens and with single
// blanks, or no lookup can reach them. Several names may share a code; if a name were entered
// twice, the first entry would win.
constexpr Region kRegions[] = {
    {"ALABAMA", "AL"},
    {"ALASKA", "AK"},
    {"ARIZONA", "AZ"},
    {"ARKANSAS", "AR"},
    {"CALIFORNIA", "CA"},
    {"COLORADO", "CO"},
    {"CONNECTICUT", "CT"},
    {"DELAWARE", "DE"},
    {"DISTRICT OF COLUMBIA", "DC"},
    {"WASHINGTON DC", "DC"},
    {"FLORIDA", "FL"},
    {"GEORGIA", "GA"},
    {"HAWAII", "HI"},
    {"IDAHO", "ID"},
    {"ILLINOIS", "IL"},
    {"INDIANA", "IN"},
    {"IOWA", "IA"},
    {"KANSAS", "KS"},
    {"KENTUCKY", "KY"},
    {"LOUISIANA", "LA"},
    {"MAINE", "ME"},
    {"MARYLAND", "MD"},
    {"MASSACHUSETTS", "MA"},
    {"MICHIGAN", "MI"},
    {"MINNESOTA", "MN"},
    {"MISSISSIPPI", "MS"},
    {"MISSOURI", "MO"},
    {"MONTANA", "MT"},
    {"NEBRASKA", "NE"},
    {"NEVADA", "NV"},
    {"NEW HAMPSHIRE", "NH"},
    {"NEW JERSEY", "NJ"},
    {"NEW MEXICO", "NM"},
    {"NEW YORK", "NY"},
    {"NORTH CAROLINA", "NC"},
    {"NORTH DAKOTA", "ND"},
    {"OHIO", "OH"},
    {"OKLAHOMA", "OK"},
    {"OREGON", "OR"},
    {"PENNSYLVANIA", "PA"},
    {"RHODE ISLAND", "RI"},
    {"SOUTH CAROLINA", "SC"},
    {"SOUTH DAKOTA", "SD"},
    {"TENNESSEE", "TN"},
    {"TEXAS", "TX"},
    {"UTAH", "UT"},
    {"VERMONT", "VT"},
    {"VIRGINIA", "VA"},
    {"WASHINGTON", "WA"},
    {"WEST VIRGINIA", "WV"},
    {"WISCONSIN", "WI"},
    {"WYOMING", "WY"},
    {"PUERTO RICO", "PR"},
    {"GUAM", "GU"},
    {"VIRGIN ISLANDS", "VI"},
    {"US VIRGIN ISLANDS", "VI"},
    {"AMERICAN SAMOA", "AS"},
    {"NORTHERN MARIANA ISLANDS", "MP"},
    {"ALBERTA", "AB"},
    {"BRITISH COLUMBIA", "BC"},
    {"MANITOBA", "MB"},
    {"NEW BRUNSWICK", "NB"},
    {"NEWFOUNDLAND AND LABRADOR", "NF"},
    {"NEWFOUNDLAND & LABRADOR", "NF"},
    {"NEWFOUNDLAND", "NF"},
    {"NOVA SCOTIA", "NS"},
    {"ONTARIO", "ON"},
    {"PRINCE EDWARD ISLAND", "PE"},
    {"QUEBEC", "QC"},
    {"SASKATCHEWAN", "SK"},
    {"NORTHWEST TERRITORIES", "NT"},
    {"NUNAVUT", "NU"},
    {"YUKON", "YT"},
    {"YUKON TERRITORY", "YT"},
    // The provinces' French names, as Quebec's lists write them.
    {"COLOMBIE BRITANNIQUE", "BC"},
    {"NOUVEAU BRUNSWICK", "NB"},
    {"TERRE NEUVE ET LABRADOR", "NF"},
    {"TERRE NEUVE", "NF"},
    {"NOUVELLE ECOSSE", "NS"},
    {"ILE DU PRINCE EDOUARD", "PE"},
    {"TERRITOIRES DU NORD OUEST", "NT"},
};

// Without full stops, and with each run of blanks and '-' made one blank,
// so that NOUVEAU-BRUNSWICK and N.Y. are found.
std::string comparable(std::string_view text) {
    std::string key;
    for (char c : text) {
        if (c == '.') continue;
        if (c == ' ' || c == '-') {
            if (!key.empty() && key.back() != ' ') key += ' ';
            continue;
        }
        key += c;
    }
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

}  // namespace

std::string regionCode(std::string_view text) {
    // Two bytes are taken for a code without a check against the table, so ZZ comes back as ZZ.
    if (text.size() == 2) {
        return text == "NL" ? "NF" : std::string(text);
    }
    // Built once, on the first call, and only read afterwards. Its views point into string
    // literals, so they stay valid.
    static const auto table = [] {
        std::unordered_map<std::string_view, std::string_view> codes;
        for (const Region& region : kRegions) codes.emplace(region.name, region.code);
        return codes;
    }();
    const std::string key = comparable(text);
    // N.Y. is four bytes long but its key is NY, and N.L. becomes NL and then NF. The table holds
    // no codes as names, so this test has to come before the lookup.
    if (key.size() == 2) {
        return key == "NL" ? "NF" : key;
    }
    const auto found = table.find(key);
    // A miss returns the text and not the key, so its stops and hyphens are kept.
    return found == table.end() ? std::string(text) : std::string(found->second);
}

}  // namespace vx::mkdb
