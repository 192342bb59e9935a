// Residential databases: the main record file and one address table (.ALL)
// whose entries pack state, area code, city, zip and street. There is no
// secondary index; every scan runs in name order.
#pragma once

#include <string>

#include "search/formats/listing_database.h"

namespace vx {

class Format1Database : public ListingDatabase {
public:
    explicit Format1Database(std::string basePath);

    SourceType type() const override { return SourceType::Format1; }
    void start(const ListingRecord* query, SearchKind kind) override;

protected:
    Outcome match(std::span<const unsigned char> record, ListingRecord& out) override;
    // A business-only query stops at every candidate, before its name is
    // looked at.
    bool substringDecidesFirst() const override {
        return plan_.hasSubstring() && !plan_.nameGiven && query_.listingCode[0] != 'B';
    }

private:
    // Without a state, one may follow from the area code or the zip prefix.
    void inferState();
};

}  // namespace vx
