#include "search/formats/format1_database.h"

#include <cstdlib>
#include <cstring>

#include "search/formats/builtin_states.h"

namespace vx {

Format1Database::Format1Database(std::string basePath)
    : ListingDatabase(std::move(basePath), DatabaseFormat::Residential) {}

void Format1Database::start(const ListingRecord* query, SearchKind kind) {
    kind_ = kind;
    beginSearch();
    if (query == nullptr) return;
    if (kind == SearchKind::Search || kind == SearchKind::SearchNamesOnly || kind == SearchKind::BrowseFromName) {
        query_ = *query;
    } else {
        // Street and telephone browses need an index this format lacks: they
        // become a name browse from the listing's name.
        kind_ = SearchKind::BrowseFromName;
        query_.clear();
        setField(query_.name, std::string_view(query->name, fieldLength(query->name)));
    }
    inferState();
    plan_ = ScanPlan{};
    takeSubstring(query_, kind_, plan_);
    takeSoundsLike();
    deriveCriteria(query_, kind_, plan_);
    limitZipToStoredLength(plan_);
    plan_.onlyName = plan_.nameGiven && !plan_.hasSubstring() && !plan_.cityGiven && !plan_.stateGiven &&
                     !plan_.zipGiven && !plan_.areaGiven && !plan_.streetGiven && !plan_.suffixGiven &&
                     !plan_.houseNumberGiven;
    if (plan_.stateGiven) {
        files_->addresses()->find(std::string_view(query_.state, plan_.stateLength), plan_.rangeFirst, plan_.rangeLast);
    }
    refuseWhenDamaged();
}

void Format1Database::inferState() {
    if (query_.state[0] == 0 && fieldLength(query_.phone) > 2) {
        if (const char* state = stateOfAreaCode(std::string_view(query_.phone, 3))) {
            setField(query_.state, state);
        }
    }
    // Only a zip that begins with two digits has a prefix to look up: "1A"
    // must not read as the prefix 01.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (query_.state[0] == 0 && fieldLength(query_.zip) > 1 && digit(query_.zip[0]) && digit(query_.zip[1])) {
        char digits[3] = {query_.zip[0], query_.zip[1], 0};
        if (const char* state = stateOfZipPrefix(std::atoi(digits))) setField(query_.state, state);
    }
}

// Criteria are tested cheapest first: the name, then bit-field values, then
// the address entry.
Outcome Format1Database::match(std::span<const unsigned char> record, ListingRecord& out) {
    out.valid = 0;
    StoredListing stored;
    bool whole = codec_.parse(record, stored);
    ListingCodec::decodeName(stored, out);
    if (query_.listingCode[0] == 'B') return Outcome::Stop;
    if (plan_.nameGiven && !fieldBeginsWith(out.name, query_.name, plan_.nameLength)) return Outcome::Stop;
    if (soundsLikeRejects(out.name)) return Outcome::NoMatch;
    if (plan_.onlyName && kind_ == SearchKind::SearchNamesOnly) {
        out.valid = 1;
        return Outcome::Match;
    }
    if (!whole) return passOverDamage();
    if (plan_.hasSubstring() && std::strstr(out.name, plan_.substring) == nullptr) {
        return Outcome::NoMatch;
    }
    std::uint32_t address = codec_.field(stored, ListingField::Address);
    if (plan_.stateGiven && (address < static_cast<std::uint32_t>(plan_.rangeFirst) ||
                             address > static_cast<std::uint32_t>(plan_.rangeLast))) {
        return Outcome::NoMatch;
    }
    std::uint32_t stored7 = codec_.field(stored, ListingField::Phone);
    std::uint32_t number = stored7 + kPhoneBase;
    if (plan_.numberGiven && (number < plan_.numberLow || number > plan_.numberHigh)) {
        return Outcome::NoMatch;
    }
    if (plan_.houseNumberGiven && stored.houseNumber != query_.houseNumber()) return Outcome::NoMatch;
    std::span<const unsigned char> suffix = stored.rest;
    if (plan_.suffixGiven &&
        (suffix.size() < plan_.suffixLength || std::memcmp(suffix.data(), query_.suffix, plan_.suffixLength) != 0)) {
        return Outcome::NoMatch;
    }
    if (!codec_.decodeAddress(address, out)) return passOverDamage();
    if (plan_.cityGiven && !fieldBeginsWith(out.city, query_.city, fieldLength(query_.city))) {
        return Outcome::NoMatch;
    }
    if (plan_.areaGiven && !fieldBeginsWith(out.phone, query_.phone, plan_.areaLength)) {
        return Outcome::NoMatch;
    }
    if (plan_.zipGiven && !fieldBeginsWith(out.zip, query_.zip, plan_.zipLength)) return Outcome::NoMatch;
    if (plan_.streetGiven && !fieldBeginsWith(out.street, query_.street, plan_.streetLength)) {
        return Outcome::NoMatch;
    }
    out.setHouseNumber(stored.houseNumber);
    setField(out.suffix, std::string_view(reinterpret_cast<const char*>(suffix.data()), suffix.size()));
    if (!ListingCodec::decodeNumber(stored7, out)) return passOverDamage();
    codec_.writeCodes(ListingCodes{}, out);
    std::memset(out.sicCodes, 0, sizeof out.sicCodes);
    out.valid = 1;
    return Outcome::Match;
}

}  // namespace vx
