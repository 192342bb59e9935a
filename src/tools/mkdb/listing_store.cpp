#include "tools/mkdb/listing_store.h"

namespace vx::mkdb {

namespace {
// Behind a town's name: zip (5), area code (3) and state (2) in format 2;
// area code and state in format 3.
std::size_t townTailLength(int format) { return format == 3 ? 5 : 10; }

std::uint64_t houseNumberBytes(std::uint32_t houseNumber) {
    return houseNumber == 0 ? 0 : houseNumber < 0x100 ? 1 : houseNumber < 0x10000 ? 2 : 3;
}
}  // namespace

bool ListingStore::add(const InputListing& in) {
    if (count_ >= kMaxListings) {
        return false;
    }
    PooledListing l{};
    l.nameLength = static_cast<std::uint8_t>(in.name.size());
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
