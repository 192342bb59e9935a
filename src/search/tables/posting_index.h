// Secondary indexes of a database: keyed record files whose records are a
// key text followed by a list of record numbers of the main record file.
// An index delivers those record numbers in its own order (telephone
// number, address, SIC code), forward and backward.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "search/listing_record.h"

namespace vx {

class PostingIndex : public Budgeted {
public:
    virtual ~PostingIndex() = default;

    // Positions the index for the query; returns the first record number,
    // or -1.
    virtual std::int32_t start(const ListingRecord& query) = 0;
    // The following record number, or -1 at the end.
    virtual std::int32_t next() = 0;
    // The preceding record number, or -1 at the beginning.
    virtual std::int32_t previous() = 0;

    // start, then next until -1: every record number the query reaches.
    BudgetVector<std::int32_t> collectAll(const ListingRecord& query);

    // How many moves positioning on one listing may take before it gives up.
    static constexpr int kMaxPositioningMoves = 10000;
};

}  // namespace vx
