#include "search/tables/sic_code_range.h"

#include <algorithm>

#include "search/tables/sic_index.h"

namespace vx {

std::int32_t SicCodeRange::count() const { return static_cast<std::int32_t>(postings_.size()); }

std::int32_t SicCodeRange::start(const ListingRecord& query) {
    postings_ = codes_.postingsOfCodesBeginning(query);
    at_ = 0;
    return postings_.empty() ? -1 : postings_[0];
}

std::int32_t SicCodeRange::next() {
    if (at_ + 1 >= count()) {
        at_ = count();
        return -1;
    }
    return postings_[static_cast<std::size_t>(++at_)];
}

std::int32_t SicCodeRange::previous() {
    if (at_ - 1 < 0) {
        at_ = -1;
        return -1;
    }
    at_ = std::min(at_, count()) - 1;
    return postings_[static_cast<std::size_t>(at_)];
}

std::int32_t SicCodeRange::seekAtLeast(std::int32_t recordNumber) {
    auto found = std::lower_bound(postings_.begin(), postings_.end(), recordNumber);
    if (found == postings_.end()) return -1;
    at_ = static_cast<std::int32_t>(found - postings_.begin());
    return *found;
}

}  // namespace vx
