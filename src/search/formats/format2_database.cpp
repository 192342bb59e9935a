#include "search/formats/format2_database.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "search/tables/address_index.h"
#include "search/tables/memory_string_table.h"
#include "search/tables/phone_index.h"

namespace vx {

namespace {

bool contains(std::string_view text, const char* pattern, std::uint32_t length) {
    return text.find(std::string_view(pattern, length)) != std::string_view::npos;
}

// A text cut from a stored listing may be shorter than the prefix.
bool textBeginsWith(std::string_view text, const char* prefix, std::uint32_t length) {
    return text.size() >= length && std::memcmp(text.data(), prefix, length) == 0;
}

}  // namespace

Format2Database::Format2Database(std::string basePath, DatabaseFormat format)
    : ListingDatabase(std::move(basePath), format), postalCodes_(format == DatabaseFormat::PostalCoded) {}

Format2Database::~Format2Database() = default;

StringTable& Format2Database::stateKeys() {
    if (!stateKeys_) stateKeys_ = MemoryStringTable::keyColumn(*files_->areaCodes(), 3, 2);
    return *stateKeys_;
}

StringTable& Format2Database::zipKeys() {
    if (!zipKeys_) zipKeys_ = MemoryStringTable::keyColumn(*files_->areaCodes(), 5, 2);
    return *zipKeys_;
}

TownByTownWalk& Format2Database::townByTown() {
    if (!townByTown_) townByTown_.emplace(*files_->addressIndex(), files_->codec());
    return *townByTown_;
}

SicCodeRange& Format2Database::sicCodes() {
    if (!sicCodes_) sicCodes_.emplace(*files_->sicIndex());
    return *sicCodes_;
}

void Format2Database::start(const ListingRecord* query, SearchKind kind) {
    kind_ = kind;
    beginSearch();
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
    heldPosting_ = -1;
    plan_ = ScanPlan{};
    takeSubstring(query_, kind_, plan_);
    takeSoundsLike();
    planSearch();
    // The index the search leads with is opened now, with the tables, so
    // that a missing one is known before anything is delivered. A search
    // the index shows to have nothing to deliver reads no table at all:
    // in a merged look-up most members are such.
    nothingToDeliver_ = false;
    if (PostingIndex* index = activeIndex(); index != nullptr && phoneRangeIsEmpty(*index)) {
        nothingToDeliver_ = true;
        return;
    }
    refuseWhenDamaged();
}

// The telephone index runs by area code, then number. Its start may stand
// in an earlier area code (a number there not below the typed one), whose
// postings the search passes over; standing past the last number the typed
// digits stand for in the area code, or in a later area code, every posting
// from there on is past them too, and no listing can match.
bool Format2Database::phoneRangeIsEmpty(PostingIndex& index) {
    if (plan_.activeIndex != ActiveIndex::Phone || plan_.impossible || !plan_.numberGiven) return false;
    PhoneIndex* phones = files_->phoneIndex();
    if (phones != &index) return false;
    if (phones->start(query_) < 0) return files_->problem().empty();
    const std::span<const unsigned char> area = phones->currentArea();
    const int order = std::memcmp(area.data(), query_.phone, area.size());
    return order > 0 || (order == 0 && phones->currentNumber() > plan_.numberHigh);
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
    // A search by name, plain or by sound, keeps the name order: no other
    // index leads it.
    const bool namesLead = plan_.nameGiven || plan_.soundsLikeGiven;
    // A value the tables do not know means nothing can match.
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::string_view area(query_.phone, plan_.areaLength);
    if (plan_.areaGiven && files_->areaCodes()->find(area, first, last) < 0) plan_.impossible = true;
    if (plan_.cityGiven) {
        std::string_view city(query_.city, fieldLength(query_.city));
        if (files_->towns()->find(city, plan_.rangeFirst, plan_.rangeLast) < 0) plan_.impossible = true;
        if (!namesLead) {
            query_.setRecordNumber(-1);
            plan_.activeIndex = ActiveIndex::Address;
        }
    }
    std::string_view state(query_.state, plan_.stateLength);
    if (plan_.stateGiven && stateKeys().find(state, first, last) < 0) plan_.impossible = true;
    std::string_view zipPrefix(query_.zip, std::min<std::uint32_t>(plan_.zipLength, 2));
    if (!postalCodes_ && plan_.zipGiven && zipKeys().find(zipPrefix, first, last) < 0) {
        plan_.impossible = true;
    }
    std::uint32_t phoneLength = fieldLength(query_.phone);
    if (!plan_.soundsLikeGiven && (phoneLength > 6 || (phoneLength > 3 && !namesLead))) {
        query_.setRecordNumber(-1);
        plan_.activeIndex = ActiveIndex::Phone;
    }
    if (plan_.sicGiven && !namesLead) {
        if (plan_.activeIndex != ActiveIndex::None) {
            // The other index leads; the SIC code's postings filter it.
            sicFilter_ = sicCodes().collectAll(query_);
            sicFilterInUse_ = true;
        } else {
            plan_.activeIndex = ActiveIndex::Sic;
        }
    }
    if (plan_.activeIndex == ActiveIndex::Address && plan_.streetGiven) {
        plan_.townByTown = true;
        townByTown().setTowns(plan_.rangeFirst, plan_.rangeLast);
    }
}

PostingIndex* Format2Database::activeIndex() {
    switch (plan_.activeIndex) {
    case ActiveIndex::Phone: return files_->phoneIndex();
    case ActiveIndex::Address:
        if (plan_.townByTown) return &townByTown();
        return files_->addressIndex();
    case ActiveIndex::Sic: return &sicCodes();
    case ActiveIndex::None: break;
    }
    return nullptr;
}

bool Format2Database::filteredOut(std::int32_t recordNumber) const {
    return sicFilterInUse_ && !std::binary_search(sicFilter_.begin(), sicFilter_.end(), recordNumber);
}

bool Format2Database::first(ListingRecord& out) {
    heldPosting_ = -1;
    PostingIndex* index = activeIndex();
    if (index == nullptr) return firstByName(out);
    if (nothingToDeliver_) return firstFrom(-1, out);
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
    if (outcome == Outcome::Aborted) holdPosting(posting, +1);
    return answer(outcome, out);
}

void Format2Database::holdPosting(std::int32_t posting, int direction) {
    heldPosting_ = posting;
    heldDirection_ = direction;
}

std::int32_t Format2Database::stepIndex(PostingIndex& index, int direction) {
    const std::int32_t held = heldPosting_;
    heldPosting_ = -1;
    if (held >= 0 && heldDirection_ == direction) return held;
    // Turning back: the index stands on the held posting, which was never
    // delivered, so the step goes past it.
    if (held >= 0) direction > 0 ? index.next() : index.previous();
    return direction > 0 ? index.next() : index.previous();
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
        std::int32_t posting = stepIndex(*index, direction);
        if (posting < 0) {
            position_ = direction > 0 ? count_ : -1;
            return endOfResults(out);
        }
        position_ = posting;
        if (filteredOut(posting)) continue;
        Outcome outcome = examine(posting, out);
        if (outcome == Outcome::Aborted) holdPosting(posting, direction);
        if (outcome != Outcome::NoMatch) return answer(outcome, out);
    }
}

int Format2Database::seek(ListingRecord& record, bool decodeIt) {
    heldPosting_ = -1;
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
    if (plan_.activeIndex == ActiveIndex::Sic) sicCodes().seekAtLeast(record.recordNumber());
    return ListingDatabase::seek(record, decodeIt);
}

std::int32_t Format2Database::placeOn(const ListingRecord& listing, const ListingRecord& search) {
    // Paging on from the listing keeps the search's towns: those the City
    // text begins, not only the listing's own town.
    if (plan_.townByTown) {
        std::int32_t town = townOf(listing.recordNumber());
        return town < 0 ? -1 : townByTown().seekListing(static_cast<std::uint32_t>(town), listing);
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

ActiveIndex Format2Database::indexAnsweringAlone() const {
    if (kind_ != SearchKind::Search && kind_ != SearchKind::SearchNamesOnly) return ActiveIndex::None;
    const ScanPlan& p = plan_;
    bool othersGiven = p.nameGiven || p.hasSubstring() || p.stateGiven || p.zipGiven || p.streetGiven ||
                       p.suffixGiven || p.houseNumberGiven || p.publicationGiven || p.listingKindGiven ||
                       sicFilterInUse_;
    if (othersGiven) return ActiveIndex::None;
    switch (p.activeIndex) {
    case ActiveIndex::Address:
        if (p.cityGiven && !p.areaGiven && !p.numberGiven && !p.sicGiven) return ActiveIndex::Address;
        break;
    case ActiveIndex::Phone:
        if (p.areaGiven && p.numberGiven && !p.cityGiven && !p.sicGiven) return ActiveIndex::Phone;
        break;
    case ActiveIndex::Sic: {
        // The index finds the first code only; a text of several codes
        // is tested against each listing's codes.
        std::string_view codes(query_.sicCodes, fieldLength(query_.sicCodes));
        if (p.sicGiven && !p.cityGiven && !p.areaGiven && codes.find_first_of(" ,") == std::string_view::npos) {
            return ActiveIndex::Sic;
        }
        break;
    }
    case ActiveIndex::None: break;
    }
    return ActiveIndex::None;
}

// The address index's postings of the towns that begin with the city, the
// SIC index's postings of the code, and the telephone index's postings
// from the typed number up to the last one it stands for, inside the area
// code: exactly the candidates the search would find matching.
std::optional<std::uint64_t> Format2Database::countFromIndex() {
    if (plan_.soundsLikeGiven) return countBySound();
    ActiveIndex alone = indexAnsweringAlone();
    if (alone == ActiveIndex::None) return std::nullopt;
    position_ = count_;
    if (plan_.impossible) return 0;
    PhoneIndex* phones = alone == ActiveIndex::Phone ? files_->phoneIndex() : nullptr;
    const std::span<const unsigned char> area(reinterpret_cast<const unsigned char*>(query_.phone), 3);
    PostingIndex* index = activeIndex();
    std::uint64_t counted = 0;
    for (std::int32_t posting = index->start(query_); posting >= 0; posting = index->next()) {
        if (escapePressed()) {
            end_ = ScanEnd::Aborted;
            break;
        }
        if (alone == ActiveIndex::Phone) {
            std::span<const unsigned char> postingArea = phones->currentArea();
            if (phones->currentNumber() > plan_.numberHigh || postingArea.size() != area.size() ||
                !std::equal(area.begin(), area.end(), postingArea.begin())) {
                break;
            }
        }
        ++counted;
        if (matchKeys_ != nullptr) addMatchKey(alone, phones, posting);
    }
    return counted;
}

// The key of the posting the index stands on: its whole telephone number,
// or its address (the town as far as a listing's city field holds it).
void Format2Database::addMatchKey(ActiveIndex alone, PhoneIndex* phones, std::int32_t posting) {
    if (alone == ActiveIndex::Phone) {
        std::span<const unsigned char> area = phones->currentArea();
        std::uint64_t key = 0;
        for (unsigned char digit : area) key = key * 10 + (digit - '0');
        matchKeys_->add(MatchKeys::Kind::Phone, key * 10000000 + phones->currentNumber());
        return;
    }
    if (alone != ActiveIndex::Address || plan_.townByTown) {
        matchKeys_->add(MatchKeys::Kind::None, 0);
        return;
    }
    std::span<const unsigned char> address = files_->addressIndex()->currentAddress();
    const auto nul = std::find(address.begin(), address.end(), 0);
    const std::size_t townLength = static_cast<std::size_t>(nul - address.begin());
    const std::size_t kept = std::min<std::size_t>(townLength, sizeof(ListingRecord::city) - 1);
    std::uint64_t hash = digestBytes(kDigestStart, address.data(), kept);
    hash = digestBytes(hash, address.data() + townLength, address.size() - townLength);
    matchKeys_->add(MatchKeys::Kind::Address, hash, posting);
}

// Criteria are tested cheapest first: the name, then bit-field values and
// small tables, towns before streets.
Outcome Format2Database::match(std::span<const unsigned char> record, ListingRecord& out) {
    out.valid = 0;
    if (plan_.impossible) return Outcome::Stop;
    StoredListing stored;
    bool whole = codec_.parse(record, stored);
    ListingCodec::decodeName(stored, out);
    if (plan_.nameGiven && !fieldBeginsWith(out.name, query_.name, plan_.nameLength)) {
        return plan_.activeIndex != ActiveIndex::None ? Outcome::NoMatch : Outcome::Stop;
    }
    if (soundsLikeRejects(out.name)) return Outcome::NoMatch;
    if (!whole) return passOverDamage();
    if (plan_.hasSubstring() && std::strstr(out.name, plan_.substring) == nullptr) {
        return Outcome::NoMatch;
    }
    ListingCodes codes;
    if (!codec_.decodeCodes(stored, codes)) return passOverDamage();
    if (plan_.listingKindGiven && query_.listingCode[0] != codes.listingKind()) return Outcome::NoMatch;
    std::uint32_t town = codec_.field(stored, ListingField::Town);
    if (plan_.cityGiven &&
        (town < static_cast<std::uint32_t>(plan_.rangeFirst) || town > static_cast<std::uint32_t>(plan_.rangeLast))) {
        return Outcome::NoMatch;
    }
    if (!codec_.decodeTown(town, out)) return passOverDamage();
    if (plan_.areaGiven && !fieldBeginsWith(out.phone, query_.phone, plan_.areaLength)) {
        return Outcome::NoMatch;
    }
    if (!postalCodes_ && plan_.zipGiven && !fieldBeginsWith(out.zip, query_.zip, plan_.zipLength)) {
        return Outcome::NoMatch;
    }
    std::uint32_t stored7 = codec_.field(stored, ListingField::Phone);
    std::uint32_t number = stored7 + kPhoneBase;
    if (plan_.numberGiven && (number < plan_.numberLow || number > plan_.numberHigh)) {
        return plan_.activeIndex == ActiveIndex::Phone ? Outcome::Stop : Outcome::NoMatch;
    }
    if (plan_.publicationGiven && codes.publication != query_.pubYearCode[0]) return Outcome::NoMatch;
    if (plan_.houseNumberGiven && stored.houseNumber != query_.houseNumber()) return Outcome::NoMatch;
    std::uint32_t street = codec_.field(stored, ListingField::Street);
    std::uint32_t streetType = codec_.field(stored, ListingField::StreetType);
    ListingRest rest;
    if (!rest.split(stored.rest, codec_.format(), street == 0, streetType == 0, !codes.residential())) {
        return passOverDamage();
    }
    if (postalCodes_) {
        setField(out.zip, rest.postalCode);
        if (plan_.zipGiven && !fieldBeginsWith(out.zip, query_.zip, plan_.zipLength)) return Outcome::NoMatch;
    }
    if (!codec_.decodeStreet(street, streetType, rest, out)) return passOverDamage();
    if (plan_.streetGiven && !fieldBeginsWith(out.street, query_.street, plan_.streetLength)) {
        return plan_.activeIndex == ActiveIndex::Address ? Outcome::Stop : Outcome::NoMatch;
    }
    if (plan_.stateGiven && !fieldBeginsWith(out.state, query_.state, plan_.stateLength)) {
        return Outcome::NoMatch;
    }
    if (plan_.suffixGiven && !textBeginsWith(rest.suffix, query_.suffix, plan_.suffixLength)) {
        return Outcome::NoMatch;
    }
    if (plan_.sicGiven && !contains(rest.sicCodes, query_.sicCodes, fieldLength(query_.sicCodes))) {
        return Outcome::NoMatch;
    }
    if (!ListingCodec::decodeNumber(stored7, out)) return passOverDamage();
    setField(out.suffix, rest.suffix);
    codec_.writeCodes(codes, out);
    setField(out.sicCodes, rest.sicCodes);
    out.setHouseNumber(stored.houseNumber);
    out.valid = 1;
    return Outcome::Match;
}

}  // namespace vx
