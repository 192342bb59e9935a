// The main record file: one record per listing, the name first (each
// character with its top bit set), then a bit field of table indexes, the
// house number and the texts stored inline. Records are sorted by their
// bytes, which puts the listings in name order; a listing's position in
// that order is its record number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/mkdb/keyed_record_file_writer.h"
#include "tools/mkdb/listing_store.h"
#include "tools/mkdb/record_sorter.h"
#include "tools/mkdb/tables.h"

namespace vx::mkdb {

struct MainFileTables {
    const Table* towns = nullptr;  // format 1: the address table
    const Table* streets = nullptr;
    const Table* types = nullptr;
    const Table* pubs = nullptr;
    const Table* employees = nullptr;
};

class ListingEncoder {
public:
    ListingEncoder(const ListingStore& store, const MainFileTables& tables);
    // Appends the stored form of a listing to out.
    void encode(const PooledListing& listing, std::string_view name, std::string& out) const;
    // The bytes of every listing's record, all together.
    std::uint64_t totalBytes() const;

private:
    void appendInline(std::string_view text, std::string& out) const;

    const ListingStore& store_;
    MainFileTables tables_;
    std::vector<int> widths_;  // bit-field widths in order
    int leadingZeros_ = 0;     // bits before the first field
};

// What the indexes need of a listing; it travels through the sort beside
// the listing's record.
struct IndexFields {
    std::uint32_t town;
    std::uint32_t fullStreet;
    std::uint32_t houseNumber;
    std::uint32_t phone;
    std::uint32_t sic;
    std::uint16_t area;
    std::uint16_t business;  // 1 or 0; as wide as area, so that no byte is padding
};

// Hears of every record in the order written, with its record number.
using RecordSink = std::function<void(std::uint32_t recordNumber, const IndexFields& listing)>;

// Encodes every listing of the store into sorter, which must be made with a
// payload of sizeof(IndexFields) when withIndexFields. The store's
// listings are released then.
void sortListings(ListingStore& store, const MainFileTables& tables, RecordSorter& sorter, bool withIndexFields);

// Hears of every record's bytes in the order written, with its record number.
using RecordBytesSink = std::function<void(std::uint32_t recordNumber, std::string_view record)>;

// Writes the sorted records and tells sink, if any, of every one, and
// bytesSink, if any, of every one's bytes.
WrittenKeyedFile writeMainFile(RecordSorter& sorter, const std::string& path, const KeyedFileLayout& layout,
                               const RecordSink& sink, const RecordBytesSink& bytesSink = {});

}  // namespace vx::mkdb
