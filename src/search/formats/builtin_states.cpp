#include "search/formats/builtin_states.h"

#include <cstring>

namespace vx {
namespace {

struct AreaState {
    char area[4];
    char state[3];
};

// Order matters: lookups take the first equal area code.
constexpr AreaState kAreaStates[] = {
    {"205", "AL"}, {"907", "AK"}, {"602", "AZ"}, {"501", "AR"}, {"714", "CA"}, {"805", "CA"}, {"619", "CA"},
    {"707", "CA"}, {"209", "CA"}, {"310", "CA"}, {"213", "CA"}, {"408", "CA"}, {"510", "CA"}, {"818", "CA"},
    {"909", "CA"}, {"415", "CA"}, {"303", "CO"}, {"719", "CO"}, {"203", "CT"}, {"302", "DE"}, {"305", "FL"},
    {"813", "FL"}, {"904", "FL"}, {"407", "FL"}, {"912", "GA"}, {"404", "GA"}, {"706", "GA"}, {"808", "HI"},
    {"208", "ID"}, {"618", "IL"}, {"217", "IL"}, {"312", "IL"}, {"708", "IL"}, {"815", "IL"}, {"309", "IL"},
    {"812", "IN"}, {"219", "IN"}, {"317", "IN"}, {"712", "IA"}, {"319", "IA"}, {"515", "IA"}, {"316", "KS"},
    {"913", "KS"}, {"606", "KY"}, {"502", "KY"}, {"504", "LA"}, {"318", "LA"}, {"207", "ME"}, {"410", "MD"},
    {"301", "MD"}, {"617", "MA"}, {"508", "MA"}, {"413", "MA"}, {"313", "MI"}, {"517", "MI"}, {"616", "MI"},
    {"906", "MI"}, {"218", "MN"}, {"612", "MN"}, {"507", "MN"}, {"601", "MS"}, {"314", "MO"}, {"417", "MO"},
    {"816", "MO"}, {"406", "MT"}, {"402", "NE"}, {"308", "NE"}, {"702", "NV"}, {"603", "NH"}, {"609", "NJ"},
    {"201", "NJ"}, {"505", "NM"}, {"518", "NY"}, {"607", "NY"}, {"718", "NY"}, {"917", "NY"}, {"716", "NY"},
    {"516", "NY"}, {"212", "NY"}, {"914", "NY"}, {"315", "NY"}, {"704", "NC"}, {"919", "NC"}, {"701", "ND"},
    {"216", "OH"}, {"513", "OH"}, {"614", "OH"}, {"419", "OH"}, {"405", "OK"}, {"918", "OK"}, {"503", "OR"},
    {"215", "PA"}, {"814", "PA"}, {"717", "PA"}, {"412", "PA"}, {"401", "RI"}, {"803", "SC"}, {"605", "SD"},
    {"615", "TN"}, {"901", "TN"}, {"915", "TX"}, {"806", "TX"}, {"512", "TX"}, {"214", "TX"}, {"409", "TX"},
    {"817", "TX"}, {"713", "TX"}, {"210", "TX"}, {"801", "UT"}, {"802", "VT"}, {"703", "VA"}, {"804", "VA"},
    {"206", "WA"}, {"509", "WA"}, {"202", "DC"}, {"304", "WV"}, {"715", "WI"}, {"414", "WI"}, {"608", "WI"},
    {"307", "WY"},
};

// Indexed by the two-digit prefix; empty where no state is listed.
constexpr const char* kZipStates[100] = {
    "",   "MA", "",   "",   "ME", "VT", "CT", "NJ", "NJ", "",   "NY", "NY", "NY", "NY", "NY", "PA", "PA",
    "PA", "PA", "",   "",   "MD", "VA", "VA", "",   "WV", "WV", "NC", "NC", "SC", "GA", "GA", "FL", "FL",
    "FL", "AL", "AL", "TN", "",   "MS", "KY", "KY", "KY", "OH", "OH", "OH", "IN", "IN", "MI", "MI", "IA",
    "IA", "IA", "WI", "WI", "MN", "MN", "SD", "ND", "MT", "IL", "IL", "IL", "MO", "MO", "MO", "KS", "KS",
    "NE", "NE", "LA", "",   "AR", "OK", "OK", "",   "TX", "TX", "TX", "TX", "CO", "CO", "WY", "ID", "UT",
    "AZ", "AZ", "NM", "NM", "NV", "CA", "CA", "CA", "CA", "CA", "CA", "HI", "OR", "WA", "",
};

}  // namespace

const char* stateOfAreaCode(std::string_view areaCode) {
    if (areaCode.size() < 3) return nullptr;
    for (const AreaState& entry : kAreaStates) {
        if (std::memcmp(entry.area, areaCode.data(), 3) == 0) return entry.state;
    }
    return nullptr;
}

const char* stateOfZipPrefix(int prefix) {
    if (prefix < 0 || prefix > 99 || kZipStates[prefix][0] == 0) return nullptr;
    return kZipStates[prefix];
}

}  // namespace vx
