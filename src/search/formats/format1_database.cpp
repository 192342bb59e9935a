#include "search/formats/format1_database.h"

#include <cstdio>
#include <cstring>

#include "search/formats/builtin_states.h"
#include "search/tables/disk_string_table.h"

namespace vx {

namespace {

constexpr char kSymbols[41] = "\0 ,-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Bit fields of a format-1 listing.
enum Field1 { kAddressIndex, kHouseBytes, kTelephone };

// Address entries: state (2), area code (3), then the packed text.
constexpr std::uint32_t kPackedStart = 5;

}  // namespace

std::uint32_t unpackAddressText(std::span<const unsigned char> packed, char* out,
                                std::uint32_t capacity) {
    std::uint32_t length = 0;
    for (std::size_t at = 0; at < packed.size(); at += 2) {
        std::uint32_t value = packed[at] << 8 | (at + 1 < packed.size() ? packed[at + 1] : 0);
        std::uint32_t symbols[3] = {value / 1600 % 40, value / 40 % 40, value % 40};
        for (std::uint32_t s : symbols) {
            if (s == 0) {
                out[length] = 0;
                return length;
            }
            if (length + 1 < capacity) out[length++] = kSymbols[s];
        }
    }
    out[length] = 0;
    return length;
}

Format1Database::Format1Database(std::string basePath) : ListingDatabase(std::move(basePath)) {
    addresses_ = DiskStringTable::open(fileName(".ALL"), *info_, 1, DiskStringTable::Backing::File);
    const std::uint32_t widths[] = {tableIndexWidth(addresses_->lastIndex()), 2, 23};
    layout_.build(widths);
    position_ = 0;
}

Format1Database::~Format1Database() = default;

void Format1Database::start(const ListingRecord* query, SearchKind kind) {
    kind_ = kind;
    if (query == nullptr) return;
    if (kind == SearchKind::Search || kind == SearchKind::SearchNamesOnly ||
        kind == SearchKind::BrowseFromName) {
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
    deriveCriteria(query_, kind_, plan_);
    plan_.onlyName = plan_.nameGiven && !plan_.hasSubstring() && !plan_.cityGiven &&
                     !plan_.stateGiven && !plan_.zipGiven && !plan_.areaGiven &&
                     !plan_.streetGiven && !plan_.suffixGiven && !plan_.houseNumberGiven;
    if (plan_.stateGiven) {
        addresses_->find(std::string_view(query_.state, plan_.stateLength), plan_.rangeFirst,
                         plan_.rangeLast);
    }
}

void Format1Database::inferState() {
    if (query_.state[0] == 0 && fieldLength(query_.phone) > 2) {
        if (const char* state = stateOfAreaCode(std::string_view(query_.phone, 3))) {
            setField(query_.state, state);
        }
    }
    if (query_.state[0] == 0 && fieldLength(query_.zip) > 1) {
        char digits[3] = {query_.zip[0], query_.zip[1], 0};
        if (const char* state = stateOfZipPrefix(std::atoi(digits))) setField(query_.state, state);
    }
}

bool Format1Database::first(ListingRecord& out) { return firstByName(out); }

bool Format1Database::next(ListingRecord& out) { return stepByName(out, +1); }

bool Format1Database::previous(ListingRecord& out) { return stepByName(out, -1); }

int Format1Database::seek(ListingRecord& record, bool decodeIt) {
    if (record.valid == 0) {
        position_ = count_;
        return count_;
    }
    return seekByNumber(record, decodeIt);
}

Outcome Format1Database::decode(std::span<const unsigned char> record, ListingRecord& out) {
    out.valid = 0;
    if (escapePressed()) return Outcome::Stop;
    StoredListing listing(record, layout_);
    listing.copyName(out.name, sizeof out.name);
    if (query_.listingCode[0] == 'B') return Outcome::Stop;
    if (plan_.nameGiven && !beginsWith(out.name, query_.name, plan_.nameLength)) return Outcome::Stop;
    if (plan_.onlyName && kind_ == SearchKind::SearchNamesOnly) {
        out.valid = 1;
        return Outcome::Match;
    }
    if (plan_.hasSubstring() && std::strstr(out.name, plan_.substring) == nullptr) {
        return Outcome::NoMatch;
    }
    std::uint32_t address = listing.field(kAddressIndex);
    if (plan_.stateGiven && (address < static_cast<std::uint32_t>(plan_.rangeFirst) ||
                             address > static_cast<std::uint32_t>(plan_.rangeLast))) {
        return Outcome::NoMatch;
    }
    std::uint32_t number = listing.field(kTelephone) + 2000000;
    if (plan_.numberGiven && (number < plan_.numberLow || number > plan_.numberHigh)) {
        return Outcome::NoMatch;
    }
    std::uint32_t houseNumber = listing.houseNumber();
    if (plan_.houseNumberGiven && houseNumber != query_.houseNumber()) return Outcome::NoMatch;
    std::span<const unsigned char> suffix = listing.rest();
    if (plan_.suffixGiven &&
        (suffix.size() < plan_.suffixLength ||
         std::memcmp(suffix.data(), query_.suffix, plan_.suffixLength) != 0)) {
        return Outcome::NoMatch;
    }
    fillAddress(static_cast<std::int32_t>(address), out);
    if (plan_.cityGiven && !beginsWith(out.city, query_.city, fieldLength(query_.city))) {
        return Outcome::NoMatch;
    }
    if (plan_.areaGiven && !beginsWith(out.phone, query_.phone, plan_.areaLength)) {
        return Outcome::NoMatch;
    }
    if (plan_.zipGiven && !beginsWith(out.zip, query_.zip, plan_.zipLength)) return Outcome::NoMatch;
    if (plan_.streetGiven && !beginsWith(out.street, query_.street, plan_.streetLength)) {
        return Outcome::NoMatch;
    }
    out.setHouseNumber(houseNumber);
    copyText(out.suffix, sizeof out.suffix, suffix);
    std::snprintf(out.phone + 3, sizeof out.phone - 3, "%07u", number);
    std::memset(out.pubYearCode, 0, sizeof out.pubYearCode);
    std::memset(out.listingCode, 0, sizeof out.listingCode);
    std::memset(out.employeeCode, 0, sizeof out.employeeCode);
    std::memset(out.sicCodes, 0, sizeof out.sicCodes);
    out.valid = 1;
    return Outcome::Match;
}

void Format1Database::fillAddress(std::int32_t entry, ListingRecord& out) {
    std::span<const unsigned char> bytes = addresses_->entry(entry);
    char text[256];
    std::uint32_t length = 0;
    if (bytes.size() >= kPackedStart) {
        copyText(out.state, sizeof out.state, bytes.first(2));
        std::memcpy(out.phone, bytes.data() + 2, 3);
        length = unpackAddressText(bytes.subspan(kPackedStart), text, sizeof text);
    } else {
        std::memset(out.state, 0, sizeof out.state);
        std::memset(out.phone, '0', 3);
        text[0] = 0;
    }
    out.phone[3] = 0;
    const char* comma = static_cast<const char*>(std::memchr(text, ',', length));
    std::uint32_t cityLength = comma ? static_cast<std::uint32_t>(comma - text) : length;
    copyText(out.city, sizeof out.city,
             std::span(reinterpret_cast<const unsigned char*>(text), cityLength));
    std::uint32_t zipStart = comma ? cityLength + 1 : length;
    std::uint32_t zipLength = length - zipStart < 5 ? length - zipStart : 5;
    copyText(out.zip, sizeof out.zip,
             std::span(reinterpret_cast<const unsigned char*>(text) + zipStart, zipLength));
    std::uint32_t streetStart = zipStart + zipLength;
    copyText(out.street, sizeof out.street,
             std::span(reinterpret_cast<const unsigned char*>(text) + streetStart,
                       length - streetStart));
}

}  // namespace vx
