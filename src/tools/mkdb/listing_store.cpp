#include "tools/mkdb/listing_store.h"

namespace vx::mkdb {

namespace {
// Behind a town's name: zip (5), area code (3) and state (2) in format 2;
// area code and state in format 3.
std::size_t townTailLength(DatabaseFormat format) { return format == DatabaseFormat::PostalCoded ? 5 : 10; }

std::uint64_t houseNumberBytes(std::uint32_t houseNumber) {
    return houseNumber == 0 ? 0 : houseNumber < 0x100 ? 1 : houseNumber < 0x10000 ? 2 : 3;
}
}  // namespace

namespace {

// The pooled texts of a listing that are made of several of its fields.
struct JoinedTexts {
    std::string town;
    std::string fullStreet;
    std::string area;
};

JoinedTexts joinTexts(const InputListing& in, DatabaseFormat format) {
    JoinedTexts joined;
    if (format == DatabaseFormat::Residential) {
        // The address table's entry, before packing: state, area code, then
        // city, comma, zip and street.
        joined.town = in.state + in.areaCode + in.city + ',' + in.zip + in.street;
        return joined;
    }
    joined.town = format == DatabaseFormat::ZipCoded ? in.city + in.zip + in.areaCode + in.state
                                                     : in.city + in.areaCode + in.state;
    joined.fullStreet = in.street;
    if (!in.street.empty() && !in.streetType.empty()) {
        joined.fullStreet += ' ';
    }
    joined.fullStreet += in.streetType;
    joined.area = in.areaCode + in.state + in.zip.substr(0, 2);
    return joined;
}

// Adds one text of every listing to a pool, under its lock.
template <class Text>
void addAll(TextPool& pool, std::size_t count, Text text, std::vector<PooledListing>& pooled,
            std::uint32_t PooledListing::*field) {
    const std::lock_guard<std::mutex> lock(pool.lock());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t id = pool.add(text(i));
        if (field != nullptr) {
            pooled[i].*field = id;
        }
    }
}

}  // namespace

void ListingStore::poolTexts(const std::vector<const InputListing*>& listings, std::vector<PooledListing>& pooled) {
    const std::size_t n = listings.size();
    pooled.assign(n, PooledListing{});
    std::vector<JoinedTexts> joined;
    joined.reserve(n);
    for (const InputListing* in : listings) {
        joined.push_back(joinTexts(*in, format_));
    }
    addAll(
        towns, n, [&](std::size_t i) -> std::string_view { return joined[i].town; }, pooled, &PooledListing::town);
    addAll(
        suffixes, n, [&](std::size_t i) -> std::string_view { return listings[i]->suffix; }, pooled,
        &PooledListing::suffix);
    if (format_ == DatabaseFormat::Residential) {
        return;
    }
    if (format_ == DatabaseFormat::PostalCoded) {
        addAll(
            postals, n, [&](std::size_t i) -> std::string_view { return listings[i]->zip; }, pooled,
            &PooledListing::postal);
    }
    addAll(
        streets, n, [&](std::size_t i) -> std::string_view { return listings[i]->street; }, pooled,
        &PooledListing::street);
    addAll(
        types, n, [&](std::size_t i) -> std::string_view { return listings[i]->streetType; }, pooled,
        &PooledListing::type);
    addAll(
        fullStreets, n, [&](std::size_t i) -> std::string_view { return joined[i].fullStreet; }, pooled,
        &PooledListing::fullStreet);
    addAll(
        sics, n, [&](std::size_t i) -> std::string_view { return listings[i]->sicCodes; }, pooled, &PooledListing::sic);
    addAll(
        areas, n, [&](std::size_t i) -> std::string_view { return joined[i].area; }, pooled, nullptr);
}

bool ListingStore::add(const PooledListing& pooled, const InputListing& in) {
    if (count_ >= kMaxListings) {
        return false;
    }
    PooledListing l = pooled;
    l.nameLength = static_cast<std::uint8_t>(in.name.size());
    l.houseNumber = in.houseNumber;
    l.phone = in.phone;
    l.area = static_cast<std::uint16_t>(std::stoul(in.areaCode));
    l.employee = in.employeeCode;
    l.pub = in.pubYearCode;
    pubCodes[static_cast<unsigned char>(l.pub)] = true;
    employeeCodes[static_cast<unsigned char>(l.employee)] = true;
    textBytes_ += in.name.size() + houseNumberBytes(l.houseNumber) + in.suffix.size() +
                  (isBusiness(l) ? in.sicCodes.size() + 2 : 0);
    spool_.add(l, in.name);
    ++count_;
    return true;
}

std::uint64_t ListingStore::poolBytes() const {
    std::uint64_t bytes = 0;
    for (const TextPool* pool : {&towns, &streets, &types, &fullStreets, &suffixes, &sics, &postals, &areas}) {
        bytes += pool->memoryBytes();
    }
    return bytes;
}

std::string_view ListingStore::cityOf(std::uint32_t town) const {
    const std::string_view text = towns.text(town);
    return text.substr(0, text.size() - townTailLength(format_));
}

}  // namespace vx::mkdb
