#include "tools/mkdb/listing_store.h"

#include <algorithm>

namespace vx::mkdb {

namespace {
// Behind a town's name: zip (5), area code (3) and state (2) in format 2;
// area code and state in format 3.
std::size_t townTailLength(int format) { return format == 3 ? 5 : 10; }
}  // namespace

void ListingStore::reserveFor(std::uint64_t inputBytes) {
    // A CSV row of a listing is rarely shorter than 64 bytes, a name rarely
    // more than a quarter of its row.
    constexpr std::uint64_t kShortRow = 64;
    const std::uint64_t rows = std::min<std::uint64_t>(inputBytes / kShortRow, kMaxListings);
    listings_.reserve(static_cast<std::size_t>(rows));
    nameBytes_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(inputBytes / 4, rows * 31)));
}

bool ListingStore::add(const InputListing& in) {
    if (listings_.size() >= kMaxListings) {
        return false;
    }
    PooledListing l{};
    l.name = static_cast<std::uint32_t>(nameBytes_.size());
    l.nameLength = static_cast<std::uint8_t>(in.name.size());
    nameBytes_ += in.name;
    std::string key;
    if (format_ == 1) {
        // The address table's entry, before packing: state, area code, then
        // city, comma, zip and street.
        key = in.state + in.areaCode + in.city + ',' + in.zip + in.street;
    } else if (format_ == 2) {
        key = in.city + in.zip + in.areaCode + in.state;
    } else {
        key = in.city + in.areaCode + in.state;
        l.postal = postals.add(in.zip);
    }
    l.town = towns.add(key);
    if (format_ != 1) {
        l.street = streets.add(in.street);
        l.type = types.add(in.streetType);
        std::string full = in.street;
        if (!in.street.empty() && !in.streetType.empty()) {
            full += ' ';
        }
        full += in.streetType;
        l.fullStreet = fullStreets.add(full);
        l.sic = sics.add(in.sicCodes);
        areas.add(in.areaCode + in.state + in.zip.substr(0, 2));
    }
    l.suffix = suffixes.add(in.suffix);
    l.houseNumber = in.houseNumber;
    l.phone = in.phone;
    l.area = static_cast<std::uint16_t>(std::stoul(in.areaCode));
    l.employee = in.employeeCode;
    l.pub = in.pubYearCode;
    listings_.push_back(l);
    return true;
}

std::string_view ListingStore::cityOf(std::uint32_t town) const {
    const std::string_view text = towns.text(town);
    return text.substr(0, text.size() - townTailLength(format_));
}

}  // namespace vx::mkdb
