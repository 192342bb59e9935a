#include "search/tables/deferred_string_table.h"

#include <utility>

namespace vx {

DeferredStringTable::DeferredStringTable(std::unique_ptr<StringTable> onDisk, Loader loader)
    : onDisk_(std::move(onDisk)), loader_(std::move(loader)) {}

DeferredStringTable::~DeferredStringTable() = default;

StringTable& DeferredStringTable::current() {
    if (whole_) return *whole_;
    if (loader_ && ++lookups_ > kLookupsOnDisk) {
        whole_ = loader_();
        loader_ = nullptr;  // tried once: loaded, or staying on disk
        if (whole_) return *whole_;
    }
    return *onDisk_;
}

StringTable* DeferredStringTable::sharedForReading() {
    if (!whole_ && loader_) {
        whole_ = loader_();
        loader_ = nullptr;
    }
    return whole_ ? whole_->sharedForReading() : nullptr;
}

std::int32_t DeferredStringTable::find(std::string_view key, std::int32_t& first, std::int32_t& last) {
    return current().find(key, first, last);
}

const char* DeferredStringTable::get(std::int32_t index) { return current().get(index); }

std::span<const unsigned char> DeferredStringTable::entry(std::int32_t index) { return current().entry(index); }

}  // namespace vx
