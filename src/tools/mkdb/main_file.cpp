#include "tools/mkdb/main_file.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "search/records/file_format.h"
#include "tools/mkdb/bit_writer.h"

namespace vx::mkdb {

namespace {

int houseNumberBytes(std::uint32_t houseNumber) {
    if (houseNumber == 0) {
        return 0;
    }
    return houseNumber < 0x100 ? 1 : houseNumber < 0x10000 ? 2 : 3;
}

}  // namespace

ListingEncoder::ListingEncoder(const ListingStore& store, const MainFileTables& tables)
    : store_(store), tables_(tables) {
    widths_.push_back(tables.towns->width());
    if (store.format() != 1) {
        widths_.push_back(tables.streets->width());
        widths_.push_back(tables.types->width());
        widths_.push_back(tables.pubs->width());
        widths_.push_back(tables.employees->width());
    }
    widths_.push_back(static_cast<int>(kHouseBytesWidth));
    widths_.push_back(static_cast<int>(kPhoneWidth));
    // The field is right-aligned in whole bytes with at least one clear
    // bit in front, which ends the name.
    const int total = 1 + std::accumulate(widths_.begin(), widths_.end(), 0);
    const int bytes = (total + 7) / 8;
    leadingZeros_ = 8 * bytes - total + 1;
}

void ListingEncoder::appendInline(std::string_view text, std::string& out) const {
    // The last character carries the top bit, which ends the text.
    out.append(text);
    out.back() = static_cast<char>(static_cast<unsigned char>(out.back()) | 0x80);
}

void ListingEncoder::encode(const PooledListing& l, std::string& out) const {
    for (char c : store_.nameOf(l)) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(c) | 0x80));
    }
    const int houseBytes = houseNumberBytes(l.houseNumber);
    const std::uint32_t street = store_.format() == 1 ? 0 : tables_.streets->indexOf[l.street];
    const std::uint32_t type = store_.format() == 1 ? 0 : tables_.types->indexOf[l.type];

    BitString bits;
    bits.put(0, leadingZeros_);
    std::size_t field = 0;
    bits.put(tables_.towns->indexOf[l.town], widths_[field++]);
    if (store_.format() != 1) {
        bits.put(street, widths_[field++]);
        bits.put(type, widths_[field++]);
        bits.put(tables_.pubs->indexOf[static_cast<unsigned char>(l.pub)], widths_[field++]);
        bits.put(tables_.employees->indexOf[static_cast<unsigned char>(l.employee)], widths_[field++]);
    }
    bits.put(static_cast<std::uint32_t>(houseBytes), widths_[field++]);
    bits.put(l.phone - kPhoneBase, widths_[field++]);
    out.append(bits.bytes());

    for (int shift = 8 * (houseBytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(l.houseNumber >> shift));
    }
    const std::string_view suffix = store_.suffixes.text(l.suffix);
    if (store_.format() == 1) {
        out.append(suffix);
        return;
    }
    if (store_.format() == 3) {
        out.append(store_.postals.text(l.postal));
    }
    if (street == 0) {
        appendInline(store_.streets.text(l.street), out);
    }
    if (type == 0) {
        appendInline(store_.types.text(l.type), out);
    }
    out.append(suffix);
    if (ListingStore::isBusiness(l)) {
        out.push_back('\0');
        out.append(store_.sics.text(l.sic));
        out.push_back('\0');
    }
}

KeyedFileParameters writeMainFile(ListingStore& store, const MainFileTables& tables,
                                  const std::string& path, const KeyedFileLayout& layout,
                                  std::vector<std::uint32_t>& recordNumbers) {
    const ListingEncoder encoder(store, tables);
    const auto& listings = store.listings();
    // Measure first, so that the records' bytes are allocated once: growing
    // by doubling would, for a while, hold the old and the new copy.
    std::string bytes;
    std::uint64_t total = 0;
    for (const PooledListing& l : listings) {
        encoder.encode(l, bytes);
        total += bytes.size();
        bytes.clear();
    }
    bytes.reserve(static_cast<std::size_t>(total));
    std::vector<std::uint64_t> offsets;
    offsets.reserve(listings.size() + 1);
    for (const PooledListing& l : listings) {
        offsets.push_back(bytes.size());
        encoder.encode(l, bytes);
    }
    offsets.push_back(bytes.size());
    store.releaseNames();

    // Sort by the first twelve bytes first (most comparisons end there),
    // then by the rest; equal records keep their input order, so the same
    // input always gives the same record numbers. An item is 16 bytes.
    struct Item {
        std::uint64_t head;   // bytes 0-7
        std::uint32_t head2;  // bytes 8-11
        std::uint32_t listing;
    };
    auto record = [&](std::uint32_t i) {
        return std::string_view(bytes).substr(offsets[i], offsets[i + 1] - offsets[i]);
    };
    auto byteAt = [](std::string_view r, std::size_t k) -> std::uint32_t {
        return k < r.size() ? static_cast<unsigned char>(r[k]) : 0u;
    };
    std::vector<Item> items(listings.size());
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const std::string_view r = record(i);
        Item& item = items[i];
        for (std::size_t k = 0; k < 8; ++k) {
            item.head = (item.head << 8) | byteAt(r, k);
        }
        for (std::size_t k = 8; k < 12; ++k) {
            item.head2 = (item.head2 << 8) | byteAt(r, k);
        }
        item.listing = i;
    }
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        if (a.head2 != b.head2) {
            return a.head2 < b.head2;
        }
        const int order = record(a.listing).compare(record(b.listing));
        return order != 0 ? order < 0 : a.listing < b.listing;
    });

    KeyedFileWriter writer(path, layout);
    recordNumbers.assign(listings.size(), 0);
    for (std::uint32_t n = 0; n < items.size(); ++n) {
        const std::string_view r = record(items[n].listing);
        writer.add({reinterpret_cast<const unsigned char*>(r.data()), r.size()});
        recordNumbers[items[n].listing] = n;
    }
    return writer.finish();
}

}  // namespace vx::mkdb
