// The three secondary indexes of formats 2 and 3. Each entry is a key text
// followed by a run of record numbers of the main file:
//   telephone index: area code and 7-digit number as text, then 25-bit
//     record numbers, each after the first preceded by the growth of the
//     number (a short code for 1 or 2, a long one for 0 to 15);
//   address index: town, NUL, street, NUL, 3-byte house number, then
//     25-bit record numbers in town, street and house-number order;
//   SIC index: the code, NUL, then 4-byte record numbers, ascending.
// An entry ends where the next posting would not fit, and the address and
// SIC indexes start a new entry for every street and code.
// The postings are gathered in record order while the main file is
// written, and each index sorts its own within its share of the memory
// budget, spilling runs to disk like the main file's sort.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/mkdb/keyed_record_file_writer.h"
#include "tools/mkdb/listing_store.h"
#include "tools/mkdb/main_file.h"
#include "tools/mkdb/record_sorter.h"
#include "tools/mkdb/staging_directory.h"

namespace vx::mkdb {

class PostingIndexes {
public:
    // The rank tables are made here, from the store's pools.
    PostingIndexes(const ListingStore& store, SortBudget budget, StagingDirectory& staging);

    // Every listing once, in record order.
    void add(std::uint32_t record, const IndexFields& listing);

    struct Written {
        WrittenKeyedFile phone;
        WrittenKeyedFile address;
        WrittenKeyedFile sic;
    };
    // Sorts the postings and writes the three files, each on a thread of its own.
    Written write(const std::string& phonePath, const std::string& addressPath, const std::string& sicPath,
                  const KeyedFileLayout& layout);

    std::size_t runCount() const { return phones_->runCount() + addresses_->runCount() + sics_->runCount(); }

private:
    void rankStreets(const ListingStore& store);
    void rankSicCodes(const ListingStore& store);
    void makeSorters(std::uint64_t listings, SortBudget budget, StagingDirectory& staging);
    WrittenKeyedFile writePhones(const std::string& path, const KeyedFileLayout& layout);
    WrittenKeyedFile writeAddresses(const std::string& path, const KeyedFileLayout& layout);
    WrittenKeyedFile writeSics(const std::string& path, const KeyedFileLayout& layout);

    // Towns of the same name (in other states or zips) share their entries,
    // so the address index orders by the city's rank among the names.
    std::vector<std::uint32_t> cityRank_;  // by town
    std::vector<std::string_view> cityOfRank_;
    std::vector<std::uint32_t> streetRank_;  // by full street
    std::vector<std::string_view> streetOfRank_;
    // The codes of every SIC text, as ranks among the distinct codes.
    TextPool codes_;
    std::vector<std::vector<std::uint32_t>> codesOfText_;  // by SIC text
    std::vector<std::string_view> codeOfRank_;
    std::uint64_t sicPostings_ = 0;
    // Made once the number of postings, and so each one's share, is known.
    std::optional<RecordSorter> phones_;
    std::optional<RecordSorter> addresses_;
    std::optional<RecordSorter> sics_;
};

// The codes of a SIC text: separated by blanks and commas.
std::vector<std::string> splitSicCodes(std::string_view text);

}  // namespace vx::mkdb
