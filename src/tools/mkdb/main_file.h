// The main record file: one record per listing, the name first (each
// character with its top bit set), then a bit field of table indexes, the
// house number and the texts stored inline. Records are sorted by their
// bytes, which puts the listings in name order; a listing's position in
// that order is its record number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdb/keyed_file_writer.h"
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
    void encode(const PooledListing& listing, std::string& out) const;

private:
    void appendInline(std::string_view text, std::string& out) const;

    const ListingStore& store_;
    MainFileTables tables_;
    std::vector<int> widths_;  // bit-field widths in order
    int leadingZeros_ = 0;     // bits before the first field
};

// Encodes and sorts all listings (through sorter), writes the file, and
// gives every listing (by its place in the store) its record number. The
// store's names are released once encoded.
KeyedFileParameters writeMainFile(ListingStore& store, const MainFileTables& tables,
                                  const std::string& path, const KeyedFileLayout& layout, RecordSorter& sorter,
                                  std::vector<std::uint32_t>& recordNumbers);

}  // namespace vx::mkdb
