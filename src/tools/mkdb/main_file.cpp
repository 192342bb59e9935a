#include "tools/mkdb/main_file.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "base/byte_writer.h"
#include "search/database/file_format.h"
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
    if (store.format() != DatabaseFormat::Residential) {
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

std::uint64_t ListingEncoder::totalBytes() const {
    const auto fieldBytes =
        static_cast<std::uint64_t>(leadingZeros_ + std::accumulate(widths_.begin(), widths_.end(), 0)) / 8;
    std::uint64_t total = store_.textBytes() + store_.count() * fieldBytes;
    if (store_.format() == DatabaseFormat::PostalCoded) {
        total += store_.count() * kPostalCodeLength;
    }
    if (store_.format() != DatabaseFormat::Residential) {
        // A text with index 0 is stored inline, in each listing that has it.
        auto inlineBytes = [](const TextPool& pool, const Table& table) {
            std::uint64_t bytes = 0;
            for (std::uint32_t id = 0; id < pool.size(); ++id) {
                if (table.indexOf[id] == 0) {
                    bytes += pool.text(id).size() * pool.uses(id);
                }
            }
            return bytes;
        };
        total += inlineBytes(store_.streets, *tables_.streets) + inlineBytes(store_.types, *tables_.types);
    }
    return total;
}

void ListingEncoder::encode(const PooledListing& l, std::string_view name, std::string& out) const {
    for (char c : name) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(c) | 0x80));
    }
    const int houseBytes = houseNumberBytes(l.houseNumber);
    const std::uint32_t street =
        store_.format() == DatabaseFormat::Residential ? 0 : tables_.streets->indexOf[l.street];
    const std::uint32_t type = store_.format() == DatabaseFormat::Residential ? 0 : tables_.types->indexOf[l.type];

    BitString bits;
    bits.put(0, leadingZeros_);
    std::size_t field = 0;
    bits.put(tables_.towns->indexOf[l.town], widths_[field++]);
    if (store_.format() != DatabaseFormat::Residential) {
        bits.put(street, widths_[field++]);
        bits.put(type, widths_[field++]);
        bits.put(tables_.pubs->indexOf[static_cast<unsigned char>(l.pub)], widths_[field++]);
        bits.put(tables_.employees->indexOf[static_cast<unsigned char>(l.employee)], widths_[field++]);
    }
    bits.put(static_cast<std::uint32_t>(houseBytes), widths_[field++]);
    bits.put(l.phone - kPhoneBase, widths_[field++]);
    out.append(bits.bytes());

    appendingTo(out).number(l.houseNumber, static_cast<std::size_t>(houseBytes));
    const std::string_view suffix = store_.suffixes.text(l.suffix);
    if (store_.format() == DatabaseFormat::Residential) {
        out.append(suffix);
        return;
    }
    if (store_.format() == DatabaseFormat::PostalCoded) {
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

void sortListings(ListingStore& store, const MainFileTables& tables, RecordSorter& sorter, bool withIndexFields) {
    const ListingEncoder encoder(store, tables);
    // Sized once, so that the sorter's buffers never grow by doubling,
    // which would for a while hold the old and the new copy.
    sorter.reserve(store.count(), encoder.totalBytes());
    std::string bytes;
    store.forEach([&](const PooledListing& l, std::string_view name) {
        encoder.encode(l, name, bytes);
        if (withIndexFields) {
            const IndexFields fields{l.town,
                                     l.fullStreet,
                                     l.houseNumber,
                                     l.phone,
                                     l.sic,
                                     l.area,
                                     static_cast<std::uint16_t>(ListingStore::isBusiness(l))};
            sorter.add(bytes, {reinterpret_cast<const char*>(&fields), sizeof fields});
        } else {
            sorter.add(bytes);
        }
        bytes.clear();
    });
    store.releaseListings();
}

WrittenKeyedFile writeMainFile(RecordSorter& sorter, const std::string& path, const KeyedFileLayout& layout,
                               const RecordSink& sink, const RecordBytesSink& bytesSink) {
    KeyedFileWriter writer(path, layout);
    std::uint32_t next = 0;
    sorter.finish([&](std::string_view r, std::uint32_t, std::string_view payload) {
        writer.add({reinterpret_cast<const unsigned char*>(r.data()), r.size()});
        if (bytesSink) bytesSink(next, r);
        if (sink) {
            IndexFields fields;
            std::memcpy(&fields, payload.data(), sizeof fields);
            sink(next, fields);
        }
        ++next;
    });
    return writer.finish();
}

}  // namespace vx::mkdb
