#include "search/formats/format2_database.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "search/formats/table_keeping.h"
#include "search/tables/memory_string_table.h"

namespace vx {

namespace {

// Bit fields of a format-2 or format-3 listing.
enum Field2 { kTown, kStreet, kStreetType, kPublication, kEmployees, kHouseBytes, kTelephone };

bool contains(std::span<const unsigned char> text, const char* pattern, std::uint32_t length) {
    if (length == 0) return true;
    auto* begin = reinterpret_cast<const char*>(text.data());
    return std::search(begin, begin + text.size(), pattern, pattern + length) != begin + text.size();
}

}  // namespace

Format2Database::Format2Database(std::string basePath, bool postalCodes)
    : ListingDatabase(std::move(basePath)), postalCodes_(postalCodes) {
    areas_ = MemoryStringTable::load(fileName(".ARE"), *info_, 1);
    streetTypes_ = MemoryStringTable::load(fileName(".SUF"), *info_, 4);
    publications_ = MemoryStringTable::load(fileName(".PUB"), *info_, 5);
    employees_ = MemoryStringTable::load(fileName(".EMP"), *info_, 7);
    stateKeys_ = MemoryStringTable::keyColumn(*areas_, 3, 2);
    if (!postalCodes_) zipKeys_ = MemoryStringTable::keyColumn(*areas_, 5, 2);
    phoneIndex_ = std::make_unique<PhoneIndex>(openKeyedFile(".PIX", 8));
    addressIndex_ = std::make_unique<AddressIndex>(openKeyedFile(".NIX", 9));
    sicIndex_ = std::make_unique<SicIndex>(openKeyedFile(".SIX", 10));
    towns_ = openLargeTable(fileName(".TWN"), *info_, 2);
    streets_ = openLargeTable(fileName(".STR"), *info_, 3);
    const std::uint32_t widths[] = {tableIndexWidth(towns_->lastIndex()),
                                    tableIndexWidth(streets_->lastIndex()),
                                    tableIndexWidth(streetTypes_->lastIndex()),
                                    tableIndexWidth(publications_->lastIndex()),
                                    tableIndexWidth(employees_->lastIndex()),
                                    2,
                                    23};
    layout_.build(widths);
    position_ = 0;
}

Format2Database::~Format2Database() = default;

void Format2Database::start(const ListingRecord* query, SearchKind kind) {
    kind_ = kind;
    if (query == nullptr) return;
    if (kind == SearchKind::BrowseFromName) {
        query_.clear();
        setField(query_.name, std::string_view(query->name, fieldLength(query->name)));
    } else {
        query_ = *query;
    }
    if (std::strcmp(query_.sicCodes, "9999") == 0) std::memset(query_.sicCodes, 0, sizeof query_.sicCodes);
    sicFilter_.clear();
    plan_ = ScanPlan{};
    takeSubstring(query_, kind_, plan_);
    planSearch();
}

void Format2Database::planSearch() {
    if (kind_ == SearchKind::BrowseStreet) {
        // The query is a delivered listing; the address index positions on it.
        plan_.stateGiven = true;
        plan_.stateLength = 2;
        plan_.streetGiven = true;
        plan_.streetLength = fieldLength(query_.street);
        plan_.activeIndex = ActiveIndex::Address;
        return;
    }
    if (kind_ == SearchKind::BrowsePhone) {
        plan_.activeIndex = ActiveIndex::Phone;
        return;
    }
    deriveCriteria(query_, kind_, plan_);
    std::int32_t first = -1;
    std::int32_t last = -1;
    if (plan_.areaGiven && areas_->find(std::string_view(query_.phone, plan_.areaLength), first, last) < 0) {
        plan_.impossible = true;
    }
    if (plan_.cityGiven) {
        if (towns_->find(std::string_view(query_.city, fieldLength(query_.city)), plan_.rangeFirst,
                         plan_.rangeLast) < 0) {
            plan_.impossible = true;
        }
        if (!plan_.nameGiven) {
            query_.setRecordNumber(-1);
            plan_.activeIndex = ActiveIndex::Address;
        }
    }
    if (plan_.stateGiven &&
        stateKeys_->find(std::string_view(query_.state, plan_.stateLength), first, last) < 0) {
        plan_.impossible = true;
    }
    if (!postalCodes_ && plan_.zipGiven &&
        zipKeys_->find(std::string_view(query_.zip, std::min<std::uint32_t>(plan_.zipLength, 2)), first,
                       last) < 0) {
        plan_.impossible = true;
    }
    std::uint32_t phoneLength = fieldLength(query_.phone);
    if (phoneLength > 6 || (phoneLength > 3 && !plan_.nameGiven)) {
        query_.setRecordNumber(-1);
        plan_.activeIndex = ActiveIndex::Phone;
    }
    if (plan_.sicGiven && !plan_.nameGiven) {
        if (plan_.activeIndex != ActiveIndex::None) {
            sicFilter_ = sicIndex_->collectAll(query_);
            // The postings of one code come in ascending order already; the
            // sort keeps the binary search sound whatever the index holds.
            std::sort(sicFilter_.begin(), sicFilter_.end());
        } else {
            plan_.activeIndex = ActiveIndex::Sic;
        }
    }
}

PostingIndex* Format2Database::activeIndex() {
    switch (plan_.activeIndex) {
        case ActiveIndex::Phone: return phoneIndex_.get();
        case ActiveIndex::Address: return addressIndex_.get();
        case ActiveIndex::Sic: return sicIndex_.get();
        case ActiveIndex::None: break;
    }
    return nullptr;
}

bool Format2Database::filteredOut(std::int32_t recordNumber) const {
    return !sicFilter_.empty() &&
           !std::binary_search(sicFilter_.begin(), sicFilter_.end(), recordNumber);
}

bool Format2Database::first(ListingRecord& out) {
    PostingIndex* index = activeIndex();
    if (index == nullptr) return firstByName(out);
    std::int32_t posting = index->start(query_);
    if (posting < 0) {
        position_ = count_;
        return endOfResults(out);
    }
    position_ = posting;
    if (filteredOut(posting)) return stepByIndex(out, +1);
    Outcome outcome = examine(posting, out);
    if (outcome == Outcome::NoMatch) return stepByIndex(out, +1);
    return outcome == Outcome::Match;
}

bool Format2Database::next(ListingRecord& out) {
    if (activeIndex() == nullptr) return stepByName(out, +1);
    return stepByIndex(out, +1);
}

bool Format2Database::previous(ListingRecord& out) {
    if (activeIndex() == nullptr) return stepByName(out, -1);
    return stepByIndex(out, -1);
}

bool Format2Database::stepByIndex(ListingRecord& out, int direction) {
    PostingIndex* index = activeIndex();
    for (;;) {
        std::int32_t posting = direction > 0 ? index->next() : index->previous();
        if (posting < 0) {
            position_ = direction > 0 ? count_ : -1;
            return endOfResults(out);
        }
        position_ = posting;
        if (filteredOut(posting)) continue;
        Outcome outcome = examine(posting, out);
        if (outcome != Outcome::NoMatch) return outcome == Outcome::Match;
    }
}

int Format2Database::seek(ListingRecord& record, bool decodeIt) {
    if (record.valid == 0) {
        position_ = count_;
        return count_;
    }
    if (plan_.activeIndex == ActiveIndex::Phone || plan_.activeIndex == ActiveIndex::Address) {
        // Started with the listing itself as query, the index positions on
        // exactly that listing.
        ListingRecord kept = query_;
        query_ = record;
        bool found = first(record);
        query_ = kept;
        return found ? 1 : 0;
    }
    if (plan_.activeIndex == ActiveIndex::Sic) sicIndex_->seekAtLeast(record.recordNumber());
    return seekByNumber(record, decodeIt);
}

bool Format2Database::readTown(std::int32_t entry, Town& town) {
    std::span<const unsigned char> bytes = towns_->entry(entry);
    std::uint32_t length = static_cast<std::uint32_t>(
        strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::uint32_t tail = postalCodes_ ? 5 : 10;
    if (bytes.data() == nullptr || length < tail) {
        std::memset(&town, 0, sizeof town);
        return false;
    }
    std::uint32_t nameLength = length - tail;
    copyText(town.name, sizeof town.name, bytes.first(nameLength));
    std::span<const unsigned char> rest = bytes.subspan(nameLength);
    if (postalCodes_) {
        town.zip[0] = 0;
    } else {
        copyText(town.zip, sizeof town.zip, rest.first(5));
        rest = rest.subspan(5);
    }
    copyText(town.area, sizeof town.area, rest.first(3));
    copyText(town.state, sizeof town.state, rest.subspan(3, 2));
    return true;
}

void Format2Database::buildStreet(StoredListing& listing, ListingRecord& out) {
    char name[64];
    char kind[64];
    std::uint32_t streetIndex = listing.field(kStreet);
    std::uint32_t typeIndex = listing.field(kStreetType);
    if (streetIndex == 0) {
        listing.takeInlineText(name, sizeof name);
    } else {
        const char* text = streets_->get(static_cast<std::int32_t>(streetIndex));
        std::snprintf(name, sizeof name, "%s", text ? text : "");
    }
    if (typeIndex == 0) {
        listing.takeInlineText(kind, sizeof kind);
    } else {
        const char* text = streetTypes_->get(static_cast<std::int32_t>(typeIndex));
        std::snprintf(kind, sizeof kind, "%s", text ? text : "");
    }
    const char* blank = name[0] != 0 && kind[0] != 0 ? " " : "";
    char street[sizeof name + sizeof kind + 1];
    std::snprintf(street, sizeof street, "%s%s%s", name, blank, kind);
    setField(out.street, street);
}

Outcome Format2Database::decode(std::span<const unsigned char> record, ListingRecord& out) {
    out.valid = 0;
    if (plan_.impossible) return Outcome::Stop;
    if (escapePressed()) return Outcome::Stop;
    StoredListing listing(record, layout_);
    listing.copyName(out.name, sizeof out.name);
    if (plan_.nameGiven && !beginsWith(out.name, query_.name, plan_.nameLength)) {
        return plan_.activeIndex != ActiveIndex::None ? Outcome::NoMatch : Outcome::Stop;
    }
    if (plan_.hasSubstring() && std::strstr(out.name, plan_.substring) == nullptr) {
        return Outcome::NoMatch;
    }
    const char* employees = employees_->get(static_cast<std::int32_t>(listing.field(kEmployees)));
    char employeeCode = employees ? employees[0] : 0;
    bool residential = employeeCode == '0';
    if (plan_.listingKindGiven && query_.listingCode[0] != (residential ? 'R' : 'B')) {
        return Outcome::NoMatch;
    }
    std::uint32_t townIndex = listing.field(kTown);
    if (plan_.cityGiven && (townIndex < static_cast<std::uint32_t>(plan_.rangeFirst) ||
                            townIndex > static_cast<std::uint32_t>(plan_.rangeLast))) {
        return Outcome::NoMatch;
    }
    Town town;
    readTown(static_cast<std::int32_t>(townIndex), town);
    if (plan_.areaGiven && !beginsWith(town.area, query_.phone, plan_.areaLength)) {
        return Outcome::NoMatch;
    }
    if (!postalCodes_ && plan_.zipGiven && !beginsWith(town.zip, query_.zip, plan_.zipLength)) {
        return Outcome::NoMatch;
    }
    std::uint32_t number = listing.telephoneValue() + 2000000;
    if (plan_.numberGiven && (number < plan_.numberLow || number > plan_.numberHigh)) {
        return plan_.activeIndex == ActiveIndex::Phone ? Outcome::Stop : Outcome::NoMatch;
    }
    const char* publication =
        publications_->get(static_cast<std::int32_t>(listing.field(kPublication)));
    char publicationCode = publication ? publication[0] : 0;
    if (plan_.publicationGiven && publicationCode != query_.pubYearCode[0]) return Outcome::NoMatch;
    std::uint32_t houseNumber = listing.houseNumber();
    if (plan_.houseNumberGiven && houseNumber != query_.houseNumber()) return Outcome::NoMatch;
    if (postalCodes_) {
        std::span<const unsigned char> postal = listing.rest();
        copyText(out.zip, sizeof out.zip, postal.first(std::min<std::size_t>(postal.size(), 6)));
        listing.skip(6);
        if (plan_.zipGiven && !beginsWith(out.zip, query_.zip, plan_.zipLength)) return Outcome::NoMatch;
    }
    buildStreet(listing, out);
    if (plan_.streetGiven && !beginsWith(out.street, query_.street, plan_.streetLength)) {
        return plan_.activeIndex == ActiveIndex::Address ? Outcome::Stop : Outcome::NoMatch;
    }
    if (plan_.stateGiven && !beginsWith(town.state, query_.state, plan_.stateLength)) {
        return Outcome::NoMatch;
    }
    std::span<const unsigned char> suffix;
    std::span<const unsigned char> sic;
    if (residential) {
        suffix = listing.rest();
    } else {
        suffix = listing.takeTerminated();
        sic = listing.takeTerminated();
    }
    if (plan_.suffixGiven &&
        (suffix.size() < plan_.suffixLength ||
         std::memcmp(suffix.data(), query_.suffix, plan_.suffixLength) != 0)) {
        return Outcome::NoMatch;
    }
    if (plan_.sicGiven && !contains(sic, query_.sicCodes, fieldLength(query_.sicCodes))) {
        return Outcome::NoMatch;
    }
    setField(out.city, town.name);
    if (!postalCodes_) setField(out.zip, town.zip);
    std::snprintf(out.phone, sizeof out.phone, "%.3s%07u", town.area, number);
    setField(out.state, town.state);
    copyText(out.suffix, sizeof out.suffix, suffix);
    bool digitYear = publicationCode >= '0' && publicationCode <= '9';
    out.pubYearCode[0] = !postalCodes_ && !digitYear ? '4' : publicationCode;
    out.pubYearCode[1] = 0;
    setField(out.listingCode, residential ? "R" : "B");
    out.employeeCode[0] = employeeCode;
    out.employeeCode[1] = 0;
    copyText(out.sicCodes, sizeof out.sicCodes, sic);
    out.setHouseNumber(houseNumber);
    out.valid = 1;
    return Outcome::Match;
}

}  // namespace vx
