// A SIC code as a search criterion: the typed text stands for every code
// that begins with it. Their postings are walked as one list in
// record-number order (the order of the main record file), so a listing
// with several such codes comes once and the results come as a scan in
// name order would give them.
#pragma once

#include <cstdint>

#include "search/tables/posting_index.h"

namespace vx {

class SicIndex;

class SicCodeRange : public PostingIndex {
public:
    explicit SicCodeRange(SicIndex& codes) : codes_(codes) {}

    std::int32_t start(const ListingRecord& query) override;
    // -1 past either end; from there a step the other way gives the last
    // (or first) posting again, as a scan in name order does.
    std::int32_t next() override;
    std::int32_t previous() override;

    // Stands on the first posting not below recordNumber; -1 when there is
    // none (or no start).
    std::int32_t seekAtLeast(std::int32_t recordNumber);

private:
    std::int32_t count() const;

    SicIndex& codes_;
    BudgetVector<std::int32_t> postings_;
    std::int32_t at_ = 0;  // -1 before the first, count() after the last
};

}  // namespace vx
