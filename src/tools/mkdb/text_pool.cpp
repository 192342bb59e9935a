#include "tools/mkdb/text_pool.h"

#include <algorithm>
#include <cstring>

namespace vx::mkdb {

namespace {
constexpr std::size_t kPageSize = 1 << 20;
}

std::string_view TextPool::store(std::string_view text) {
    if (pages_.empty() || pageUsed_ + text.size() > pageSize_) {
        pageSize_ = std::max(kPageSize, text.size());
        // Left uninitialised: only the part that texts fill is ever touched.
        pages_.push_back(std::make_unique_for_overwrite<char[]>(pageSize_));
        pageUsed_ = 0;
    }
    char* place = pages_.back().get() + pageUsed_;
    if (!text.empty()) {
        std::memcpy(place, text.data(), text.size());
    }
    pageUsed_ += text.size();
    return {place, text.size()};
}

std::uint64_t TextPool::memoryBytes() const {
    // Per text: its view and count, and a node and bucket of the map.
    constexpr std::uint64_t kPerText = sizeof(std::string_view) + sizeof(std::uint32_t) + 64;
    std::uint64_t textBytes = 0;
    for (const std::string_view text : texts_) {
        textBytes += text.size();
    }
    return textBytes + kPerText * texts_.size();
}

std::uint32_t TextPool::add(std::string_view text) {
    auto found = ids_.find(text);
    if (found != ids_.end()) {
        ++uses_[found->second];
        return found->second;
    }
    const auto id = static_cast<std::uint32_t>(texts_.size());
    const std::string_view kept = store(text);
    texts_.push_back(kept);
    uses_.push_back(1);
    ids_.emplace(kept, id);
    return id;
}

}  // namespace vx::mkdb
