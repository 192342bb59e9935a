// Residential databases: the main record file and one address table (.ALL)
// whose entries pack state, area code, city, zip and street. There is no
// secondary index; every scan runs in name order.
#pragma once

#include <memory>
#include <string>

#include "search/formats/listing_database.h"
#include "search/tables/string_table.h"

namespace vx {

class Format1Database : public ListingDatabase {
public:
    explicit Format1Database(std::string basePath);
    ~Format1Database() override;

    std::uint8_t type() const override { return 1; }
    void start(const ListingRecord* query, SearchKind kind) override;
    bool first(ListingRecord& out) override;
    bool next(ListingRecord& out) override;
    bool previous(ListingRecord& out) override;
    int seek(ListingRecord& record, bool decode) override;

protected:
    Outcome decode(std::span<const unsigned char> record, ListingRecord& out) override;

private:
    // Without a state, one may follow from the area code or the zip prefix.
    void inferState();
    // Fills state, area code, city, zip and street from an address entry.
    void fillAddress(std::int32_t entry, ListingRecord& out);

    std::unique_ptr<StringTable> addresses_;  // .ALL
};

// Unpacks the address table's text: three 40-symbol characters in every two
// bytes, a single final byte read as if a zero followed. Stops after the NUL
// symbol; writes at most capacity - 1 characters and a NUL. Returns the
// length.
std::uint32_t unpackAddressText(std::span<const unsigned char> packed, char* out,
                                std::uint32_t capacity);

}  // namespace vx
