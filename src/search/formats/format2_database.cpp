#include "search/formats/format2_database.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "search/tables/memory_string_table.h"

namespace vx {

namespace {

bool contains(std::string_view text, const char* pattern, std::uint32_t length) {
    return text.find(std::string_view(pattern, length)) != std::string_view::npos;
}

bool beginsWith(std::string_view text, const char* prefix, std::uint32_t length) {
    return text.size() >= length && std::memcmp(text.data(), prefix, length) == 0;
}

}  // namespace

Format2Database::Format2Database(std::string basePath, DatabaseFormat format)
    : ListingDatabase(std::move(basePath), format),
      postalCodes_(format == DatabaseFormat::PostalCoded),
      townByTown_(*files_->addressIndex(), files_->codec()),
      sicCodes_(*files_->sicIndex()) {
    stateKeys_ = MemoryStringTable::keyColumn(*files_->areaCodes(), 3, 2);
    if (!postalCodes_) zipKeys_ = MemoryStringTable::keyColumn(*files_->areaCodes(), 5, 2);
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
    if (std::strcmp(query_.sicCodes, "9999") == 0) {
        std::memset(query_.sicCodes, 0, sizeof query_.sicCodes);
    }
    sicFilter_.clear();
    sicFilterInUse_ = false;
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
    if (!postalCodes_) limitZipToStoredLength(plan_);
    // A value the tables do not know means nothing can match.
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::string_view area(query_.phone, plan_.areaLength);
    if (plan_.areaGiven && files_->areaCodes()->find(area, first, last) < 0) plan_.impossible = true;
    if (plan_.cityGiven) {
        std::string_view city(query_.city, fieldLength(query_.city));
        if (files_->towns()->find(city, plan_.rangeFirst, plan_.rangeLast) < 0) plan_.impossible = true;
        if (!plan_.nameGiven) {
            query_.setRecordNumber(-1);
            plan_.activeIndex = ActiveIndex::Address;
        }
    }
    std::string_view state(query_.state, plan_.stateLength);
    if (plan_.stateGiven && stateKeys_->find(state, first, last) < 0) plan_.impossible = true;
    std::string_view zipPrefix(query_.zip, std::min<std::uint32_t>(plan_.zipLength, 2));
    if (!postalCodes_ && plan_.zipGiven && zipKeys_->find(zipPrefix, first, last) < 0) {
        plan_.impossible = true;
    }
    std::uint32_t phoneLength = fieldLength(query_.phone);
    if (phoneLength > 6 || (phoneLength > 3 && !plan_.nameGiven)) {
        query_.setRecordNumber(-1);
        plan_.activeIndex = ActiveIndex::Phone;
    }
    if (plan_.sicGiven && !plan_.nameGiven) {
        if (plan_.activeIndex != ActiveIndex::None) {
            // The other index leads; the SIC code's postings filter it.
            sicFilter_ = sicCodes_.collectAll(query_);
            sicFilterInUse_ = true;
        } else {
            plan_.activeIndex = ActiveIndex::Sic;
        }
    }
    if (plan_.activeIndex == ActiveIndex::Address && plan_.streetGiven) {
        plan_.townByTown = true;
        townByTown_.setTowns(plan_.rangeFirst, plan_.rangeLast);
    }
}

PostingIndex* Format2Database::activeIndex() {
    switch (plan_.activeIndex) {
        case ActiveIndex::Phone: return files_->phoneIndex();
        case ActiveIndex::Address:
            if (plan_.townByTown) return &townByTown_;
            return files_->addressIndex();
        case ActiveIndex::Sic: return &sicCodes_;
        case ActiveIndex::None: break;
    }
    return nullptr;
}

bool Format2Database::filteredOut(std::int32_t recordNumber) const {
    return sicFilterInUse_ && !std::binary_search(sicFilter_.begin(), sicFilter_.end(), recordNumber);
}

bool Format2Database::first(ListingRecord& out) {
    PostingIndex* index = activeIndex();
    if (index == nullptr) return firstByName(out);
    return firstFrom(index->start(query_), out);
}

bool Format2Database::firstFrom(std::int32_t posting, ListingRecord& out) {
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
    if (record.valid == 0) return ListingDatabase::seek(record, decodeIt);
    if (plan_.activeIndex == ActiveIndex::Phone || plan_.activeIndex == ActiveIndex::Address) {
        // Started with the listing itself as query, the index positions on
        // exactly that listing. The listing is read afresh by its number
        // first: a caller that keeps only the number (the merged search
        // does) hands over a record still holding another listing's fields,
        // and the index would look for that other key.
        files_->decode(record.recordNumber(), record);
        ListingRecord kept = query_;
        query_ = record;
        bool found = firstFrom(placeOn(record, kept), record);
        query_ = kept;
        return found ? 1 : 0;
    }
    if (plan_.activeIndex == ActiveIndex::Sic) sicCodes_.seekAtLeast(record.recordNumber());
    return ListingDatabase::seek(record, decodeIt);
}

std::int32_t Format2Database::placeOn(const ListingRecord& listing, const ListingRecord& search) {
    // Paging on from the listing keeps the search's towns: those the City
    // text begins, not only the listing's own town.
    if (plan_.townByTown) {
        std::int32_t town = townOf(listing.recordNumber());
        return town < 0 ? -1 : townByTown_.seekListing(static_cast<std::uint32_t>(town), listing);
    }
    std::int32_t posting = activeIndex()->start(listing);
    if (plan_.activeIndex == ActiveIndex::Address) {
        files_->addressIndex()->widenToCity({search.city, fieldLength(search.city)});
    }
    return posting;
}

std::int32_t Format2Database::townOf(std::int32_t recordNumber) {
    KeyedRecordFile& main = files_->mainFile();
    if (main.read(recordNumber) < 0) return -1;
    StoredListing stored;
    codec_.parse(main.record(), stored);
    return static_cast<std::int32_t>(codec_.field(stored, ListingField::Town));
}

// Criteria are tested cheapest first: the name, then bit-field values and
// small tables, towns before streets.
Outcome Format2Database::decode(std::span<const unsigned char> record, ListingRecord& out) {
    out.valid = 0;
    if (plan_.impossible) return Outcome::Stop;
    if (escapePressed()) return Outcome::Stop;
    StoredListing stored;
    bool whole = codec_.parse(record, stored);
    ListingCodec::decodeName(stored, out);
    if (plan_.nameGiven && !beginsWith(out.name, query_.name, plan_.nameLength)) {
        return plan_.activeIndex != ActiveIndex::None ? Outcome::NoMatch : Outcome::Stop;
    }
    if (!whole) return Outcome::NoMatch;  // a damaged listing is passed over
    if (plan_.hasSubstring() && std::strstr(out.name, plan_.substring) == nullptr) {
        return Outcome::NoMatch;
    }
    const char* employees = codec_.employeeText(codec_.field(stored, ListingField::Employee));
    if (employees == nullptr) return Outcome::NoMatch;
    bool residential = employees[0] == '0';
    if (plan_.listingKindGiven && query_.listingCode[0] != (residential ? 'R' : 'B')) {
        return Outcome::NoMatch;
    }
    std::uint32_t town = codec_.field(stored, ListingField::Town);
    if (plan_.cityGiven && (town < static_cast<std::uint32_t>(plan_.rangeFirst) ||
                            town > static_cast<std::uint32_t>(plan_.rangeLast))) {
        return Outcome::NoMatch;
    }
    if (!codec_.decodeTown(town, out)) return Outcome::NoMatch;
    if (plan_.areaGiven && !beginsWith(out.phone, query_.phone, plan_.areaLength)) {
        return Outcome::NoMatch;
    }
    if (!postalCodes_ && plan_.zipGiven && !beginsWith(out.zip, query_.zip, plan_.zipLength)) {
        return Outcome::NoMatch;
    }
    std::uint32_t stored7 = codec_.field(stored, ListingField::Phone);
    std::uint32_t number = stored7 + 2000000;
    if (plan_.numberGiven && (number < plan_.numberLow || number > plan_.numberHigh)) {
        return plan_.activeIndex == ActiveIndex::Phone ? Outcome::Stop : Outcome::NoMatch;
    }
    const char* publication = codec_.publicationText(codec_.field(stored, ListingField::Publication));
    if (publication == nullptr) return Outcome::NoMatch;
    if (plan_.publicationGiven && publication[0] != query_.pubYearCode[0]) return Outcome::NoMatch;
    if (plan_.houseNumberGiven && stored.houseNumber != query_.houseNumber()) return Outcome::NoMatch;
    std::uint32_t street = codec_.field(stored, ListingField::Street);
    std::uint32_t streetType = codec_.field(stored, ListingField::StreetType);
    ListingRest rest;
    if (!rest.split(stored.rest, codec_.format(), street == 0, streetType == 0, !residential)) {
        return Outcome::NoMatch;
    }
    if (postalCodes_) {
        setField(out.zip, rest.postalCode);
        if (plan_.zipGiven && !beginsWith(out.zip, query_.zip, plan_.zipLength)) return Outcome::NoMatch;
    }
    if (!codec_.decodeStreet(street, streetType, rest, out)) return Outcome::NoMatch;
    if (plan_.streetGiven && !beginsWith(out.street, query_.street, plan_.streetLength)) {
        return plan_.activeIndex == ActiveIndex::Address ? Outcome::Stop : Outcome::NoMatch;
    }
    if (plan_.stateGiven && !beginsWith(out.state, query_.state, plan_.stateLength)) {
        return Outcome::NoMatch;
    }
    if (plan_.suffixGiven && !beginsWith(rest.suffix, query_.suffix, plan_.suffixLength)) {
        return Outcome::NoMatch;
    }
    if (plan_.sicGiven && !contains(rest.sicCodes, query_.sicCodes, fieldLength(query_.sicCodes))) {
        return Outcome::NoMatch;
    }
    if (!ListingCodec::decodeNumber(stored7, out)) return Outcome::NoMatch;
    setField(out.suffix, rest.suffix);
    bool digitYear = publication[0] >= '0' && publication[0] <= '9';
    setField(out.pubYearCode, std::string_view(!postalCodes_ && !digitYear ? "4" : publication, 1));
    setField(out.listingCode, residential ? "R" : "B");
    setField(out.employeeCode, std::string_view(employees, 1));
    setField(out.sicCodes, rest.sicCodes);
    out.setHouseNumber(stored.houseNumber);
    out.valid = 1;
    return Outcome::Match;
}

}  // namespace vx
