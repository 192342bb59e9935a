// A large table that is to be held whole, read from disk while only a few
// of its entries have been asked for: a single look-up (one telephone
// number) then costs a block of the file instead of the whole table, and a
// search that asks for many entries has it in memory after the first few.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "search/tables/string_table.h"

namespace vx {

class DeferredStringTable : public StringTable {
public:
    // Entries asked for on disk before the table is loaded whole.
    static constexpr std::uint32_t kLookupsOnDisk = 32;

    // The loader gives the table held whole, or null when it no longer fits
    // the free memory (the table then stays on disk).
    using Loader = std::function<std::unique_ptr<StringTable>()>;

    DeferredStringTable(std::unique_ptr<StringTable> onDisk, Loader loader);
    ~DeferredStringTable() override;

    std::int32_t find(std::string_view key, std::int32_t& first, std::int32_t& last) override;
    const char* get(std::int32_t index) override;
    std::span<const unsigned char> entry(std::int32_t index) override;
    std::int32_t lastIndex() const override { return onDisk_->lastIndex(); }
    // The whole table, loaded now when it has not been yet and still fits.
    StringTable* sharedForReading() override;

    // Whether the table is held whole by now.
    bool loaded() const { return whole_ != nullptr; }

private:
    // The table to ask: on disk for the first look-ups, then whole.
    StringTable& current();

    std::unique_ptr<StringTable> onDisk_;
    std::unique_ptr<StringTable> whole_;
    Loader loader_;
    std::uint32_t lookups_ = 0;
};

}  // namespace vx
