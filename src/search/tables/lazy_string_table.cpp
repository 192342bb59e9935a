#include "search/tables/lazy_string_table.h"

#include <utility>

namespace vx {

LazyStringTable::LazyStringTable(std::int32_t lastIndex, Opener opener)
    : lastIndex_(lastIndex), opener_(std::move(opener)) {}

LazyStringTable::~LazyStringTable() = default;

StringTable& LazyStringTable::open() {
    if (!opened_) {
        opened_ = opener_();
        opener_ = nullptr;
    }
    return *opened_;
}

std::int32_t LazyStringTable::find(std::string_view key, std::int32_t& first, std::int32_t& last) {
    return open().find(key, first, last);
}

const char* LazyStringTable::get(std::int32_t index) { return open().get(index); }

std::span<const unsigned char> LazyStringTable::entry(std::int32_t index) { return open().entry(index); }

}  // namespace vx
