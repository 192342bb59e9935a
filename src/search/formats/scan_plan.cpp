#include "search/formats/scan_plan.h"

#include "search/database/file_format.h"

namespace vx {

void deriveCriteria(const ListingRecord& query, SearchKind kind, ScanPlan& plan) {
    bool namedKind = kind == SearchKind::Search || kind == SearchKind::SearchNamesOnly;
    plan.nameLength = fieldLength(query.name);
    plan.nameGiven = namedKind && plan.nameLength != 0;
    plan.cityGiven = query.city[0] != 0;
    plan.stateLength = fieldLength(query.state);
    plan.stateGiven = plan.stateLength != 0;
    plan.zipLength = fieldLength(query.zip);
    plan.zipGiven = plan.zipLength != 0;
    std::uint32_t phoneLength = fieldLength(query.phone);
    plan.areaGiven = phoneLength != 0;
    plan.areaLength = phoneLength < 3 ? phoneLength : 3;
    plan.numberGiven = phoneLength > 3;
    plan.streetLength = fieldLength(query.street);
    plan.streetGiven = plan.streetLength != 0;
    plan.suffixLength = fieldLength(query.suffix);
    plan.suffixGiven = plan.suffixLength != 0;
    plan.houseNumberGiven = query.houseNumber() != 0;
    plan.publicationGiven = query.pubYearCode[0] != 0;
    plan.listingKindGiven = query.listingCode[0] != 0;
    plan.sicGiven = query.sicCodes[0] != 0;
    if (plan.numberGiven) numberRange(query.phone, plan.numberLow, plan.numberHigh);
}

void takeSubstring(ListingRecord& query, SearchKind kind, ScanPlan& plan) {
    bool namedKind = kind == SearchKind::Search || kind == SearchKind::SearchNamesOnly;
    if (!namedKind || query.name[0] != ' ') return;
    setField(plan.substring, std::string_view(query.name + 1, fieldLength(query.name) - 1));
    std::memset(query.name, 0, sizeof query.name);
}

void limitZipToStoredLength(ScanPlan& plan) {
    if (plan.zipLength > kZipLength) plan.zipLength = kZipLength;
}

void numberRange(const char* phone, std::uint32_t& low, std::uint32_t& high) {
    std::uint32_t typed = static_cast<std::uint32_t>(strnlen(phone, sizeof(ListingRecord::phone)));
    const char* digits = typed > 3 ? phone + 3 : phone + typed;
    std::uint32_t count = typed > 3 ? typed - 3 : 0;
    low = 0;
    high = 0;
    for (std::uint32_t i = 0; i < 7; ++i) {
        bool typedDigit = i < count;
        std::uint32_t l = typedDigit ? static_cast<std::uint32_t>(digits[i] - '0') : 0;
        std::uint32_t h = typedDigit ? static_cast<std::uint32_t>(digits[i] - '0') : 9;
        low = low * 10 + l;
        high = high * 10 + h;
    }
}

std::uint32_t nameKey(const char* name, unsigned char (&key)[sizeof(ListingRecord::name)]) {
    std::uint32_t length = 0;
    while (length < sizeof key && name[length] != 0) {
        key[length] = static_cast<unsigned char>(name[length]) | 0x80;
        ++length;
    }
    return length;
}

}  // namespace vx
